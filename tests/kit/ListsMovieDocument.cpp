/*
 * Writes a small movie document into a DocumentBuilder through chained node calls. StartListsMovie
 * comes first and returns the camera's list of children; each AddListView call then adds one view
 * to that list. The two functions are tied by values written in both, the screen size and the
 * library id, which have to change together.
 */
#include "kit/ListsMovieDocument.h"

namespace testkit {

using tarnwell::fixed;

DocumentNode& StartListsMovie(DocumentBuilder& builder) {
    DocumentNode& movieNode = builder.Node(u"Movie");
    movieNode.Property(u"Platform").String(u"Value", u"GLESPlatform");
    movieNode.Property(u"Dimensions").Size(u"Value", fixed::FromInt(240), fixed::FromInt(320));
    DocumentNode& library = movieNode.Child(u"LibraryManager").Child(u"Library");
    DocumentNode& character = library.Child(u"Character").String(u"Type", u"ComponentClipCharacter");
    // AddListView refers to this component by the id 3.
    character.Property(u"LibraryID").Int(u"Value", 3);
    character.Property(u"Name").String(u"Value", u"Row");
    character.Child(u"Object").String(u"Type", u"ComponentClip");
    DocumentNode& labelled = library.Child(u"Character").String(u"Type", u"ComponentClipCharacter");
    labelled.Property(u"LibraryID").Int(u"Value", 4);
    labelled.Property(u"Name").String(u"Value", u"LabelRow");
    // The text sits in the clip's own Children, so it is part of every row made from this
    // component.
    DocumentNode& label = labelled.Child(u"Object")
                              .String(u"Type", u"ComponentClip")
                              .Child(u"Children")
                              .Child(u"Object")
                              .String(u"Type", u"GLESText");
    label.Property(u"Instance Name").String(u"Value", u"label");
    DocumentNode& camera = movieNode.Child(u"Scene").Child(u"Children").Child(u"Object").String(u"Type", u"2D Camera");
    camera.Property(u"Instance Name").String(u"Value", u"Camera");
    return camera.Child(u"Children");
}

void AddListView(DocumentNode& cameraChildren, std::u16string_view type, std::u16string_view name) {
    DocumentNode& view = cameraChildren.Child(u"Object").String(u"Type", type);
    view.Property(u"Instance Name").String(u"Value", name);
    // Repeats the movie's 240 by 320 Dimensions, which is what makes a view fill the screen; the
    // third component stays at its default.
    view.Property(u"Viewport").Vector3(u"Value", fixed::FromInt(240), fixed::FromInt(320), fixed());
    view.Child(u"CharacterReference").String(u"LibraryName", u"home").Int(u"Value", 3);
}

}  // namespace testkit
