#pragma once
// The movie document the list classes' script tests share: 240 × 320, a library "home" with an empty component
// "Row" (id 3) and a component "LabelRow" (id 4) holding one text "label", and a scene whose 2D camera "Camera"
// holds the list views a test adds, each filling the screen with "Row" as its item component.

#include "kit/DocumentBuilder.h"

#include <string_view>

namespace testkit {

// Builds the movie node into builder and returns the camera's children, where the views go.
DocumentNode& StartListsMovie(DocumentBuilder& builder);

// Adds a view of the class `type` (e.g. "ListView") with the instance name `name` under the camera.
void AddListView(DocumentNode& cameraChildren, std::u16string_view type, std::u16string_view name);

}  // namespace testkit
