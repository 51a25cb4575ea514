#pragma once
// The scene's cameras: a camera makes itself current for its subtree during the update pass.

namespace ondrel {

class GLESBaseCamera;
class GLESOrthographicCamera;
class GLESPerspectiveCamera;

}  // namespace ondrel
