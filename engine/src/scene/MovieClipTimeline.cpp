// MovieClip: the frame counter, the update pass with its display list, drawing, and the default focus.

#include "ondrel/MovieClip.h"

#include "ondrel/Movie.h"
#include "ondrel/NameHash.h"
#include "ondrel/Node.h"
#include "ondrel/Selection.h"
#include "ondrel/UpdateContext.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ondrel {

namespace {

constexpr std::int32_t kNodeTypeHash = static_cast<std::int32_t>(NameHash(u"Node"));

// "In Frame" + "Duration", at least 0; a window reaching past the largest frame number counts as ending there.
std::int32_t TimelineEnd(const Asset& asset) {
    const std::int64_t end = static_cast<std::int64_t>(asset.GetInFrame()) + asset.GetDuration();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(end, 0, INT32_MAX));
}

// How many nodes of the display list ahead of the one drawn are fetched.
constexpr std::size_t kPrefetchAhead = 4;

}  // namespace

void MovieClip::Update(UpdateContext& uc) {
    displayList_.GetNodes().clear();
    DisplayList* previousList = uc.displayList;
    uc.displayList = &displayList_;

    SceneGraphObject* focusAtEnd = nullptr;
    Movie* movie = GetMovie();
    if (movie != nullptr && movie->GetSelection()->GetFocus() == nullptr) {
        EnsureFocusChild();
        if (!uc.focusAssigned && focusChild_ != nullptr) {
            uc.focusAssigned = true;
            focusAtEnd = focusChild_;
        }
    }
    if (!IsLoaded()) {
        OnLoad();
        SetLoaded(true);
    }
    if (HasUpdateListener()) {
        GetOnUpdate().Invoke(GetScriptObject());
    }
    UpdateChildren(uc);
    if (focusAtEnd != nullptr) {
        focusAtEnd->Focus();
    }
    if (playing_) {
        ++currentFrame_;
        if (currentFrame_ >= totalFrames_) {
            currentFrame_ = 1;
        }
        uc.updateRequested = true;
    }
    uc.displayList = previousList;
}

void MovieClip::Render(RenderContext* context) {
    const std::vector<Node*>& nodes = displayList_.GetNodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // A draw is short: the node a few places ahead is fetched meanwhile.
        if (i + kPrefetchAhead < nodes.size()) {
            nodes[i + kPrefetchAhead]->PrefetchHot();
        }
        Node* node = nodes[i];
        if (node->GetVisible() && node->GetRenderOpacity() != 0) {
            node->Render(context);
        }
    }
}

void MovieClip::OnLoad() {
    SceneGraphObject::OnLoad();
    if (!playStateSet_) {
        playing_ = initialPlayState_.Get() == 1;
    }
}

void MovieClip::Play() {
    playStateSet_ = true;
    playing_ = true;
}

void MovieClip::Stop() {
    playStateSet_ = true;
    playing_ = false;
}

// The child walks go over a snapshot: a child's scripts may attach or detach its siblings.
void MovieClip::PlayAll() {
    Play();
    for (Node* child : std::vector<Node*>(children_)) {
        child->PlayAll();
    }
}

void MovieClip::StopAll() {
    Stop();
    for (Node* child : std::vector<Node*>(children_)) {
        child->StopAll();
    }
}

void MovieClip::SetFrameAll(int frame) {
    currentFrame_ = frame;
    for (Node* child : std::vector<Node*>(children_)) {
        child->SetFrameAll(frame);
    }
}

void MovieClip::UpdateTotalFrames() {
    std::int32_t total = 0;
    for (const Node* child : children_) {
        total = std::max(total, TimelineEnd(*child));
    }
    totalFrames_ = total;
}

bool MovieClip::OnChildAttached(Asset* child) {
    // A new node can only lengthen the timeline, so an attach costs the same however many siblings there
    // are (loading a clip of n nodes stays linear).
    if (child != nullptr && child->GetTypeHierarchy().Contains(kNodeTypeHash)) {
        totalFrames_ = std::max(totalFrames_, TimelineEnd(*child));
    }
    return true;
}

bool MovieClip::OnChildDetached(Asset* /*child*/) {
    UpdateTotalFrames();
    return true;
}

std::vector<tarnwell::SwigScriptObject> MovieClip::GetLuaNodes() {
    std::vector<tarnwell::SwigScriptObject> objects;
    objects.reserve(children_.size());
    for (Node* child : children_) {
        objects.push_back(child->GetScriptObject());
    }
    return objects;
}

void MovieClip::RequestUpdate() {
    if (Movie* movie = GetMovie()) {
        movie->RequestUpdate();
    }
}

Library* MovieClip::GetLibrary() {
    Movie* movie = GetMovie();
    return movie != nullptr ? movie->GetLibrary() : nullptr;
}

}  // namespace ondrel
