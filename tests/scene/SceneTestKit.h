#pragma once
// What the scene tests share: a node-like scene graph object that records its callbacks, and documents
// that give assets their properties.

#include "kit/TempDeviceRoot.h"
#include "kit/BuiltDocument.h"

#include "ondrel/AssetLists.h"
#include "ondrel/NameHash.h"
#include "ondrel/SceneGraphObject.h"
#include "ondrel/UpdateContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scene_test {

using Log = std::vector<std::string>;

// A scene graph object of type "Node" that keeps node children in a "Node" list (and owns them, as a node
// does), records its callbacks into a shared log, and names its focus neighbours directly. Its update only
// records itself, runs the hook and updates its children: it needs no clip.
class TestNode : public ondrel::SceneGraphObject {
public:
    TestNode(std::string name, Log* log) : name_(std::move(name)), log_(log) {
        types_.AddType(u"Node");
        AddAssetList(u"Node", std::make_shared<ondrel::AssetList<TestNode>>(children_));
    }
    ~TestNode() override {
        for (TestNode* child : children_) {
            delete child;
        }
    }

    bool OnAttached(ondrel::ObjectContext context) override {
        Record("attached");
        return refuseAttach ? false : SceneGraphObject::OnAttached(std::move(context));
    }
    bool OnDetached() override {
        Record("detached");
        return SceneGraphObject::OnDetached();
    }
    bool OnChildAttached(Asset* child) override {
        Record("child attached");
        return SceneGraphObject::OnChildAttached(child);
    }
    bool OnChildDetached(Asset* child) override {
        Record("child detached");
        return SceneGraphObject::OnChildDetached(child);
    }
    void Update(ondrel::UpdateContext& uc) override {
        Record("update");
        if (onUpdate) {
            onUpdate();
        }
        UpdateChildren(uc);
    }
    void NotifyChildHasFocus(SceneGraphObject* child, SceneGraphObject* focused) override {
        Record("focus below");
        SceneGraphObject::NotifyChildHasFocus(child, focused);
    }
    bool ProcessKey(ondrel::KeyboardEvent::Value event, ondrel::Key& key) override {
        Record("key");
        return handlesKeys || SceneGraphObject::ProcessKey(event, key);
    }
    bool AcceptsFocus() override { return acceptsFocus && SceneGraphObject::AcceptsFocus(); }
    SceneGraphObject* GetLeftFocus() override { return left; }
    SceneGraphObject* GetRightFocus() override { return right; }
    SceneGraphObject* GetUpFocus() override { return up; }
    SceneGraphObject* GetDownFocus() override { return down; }

    using Asset::RunScript;
    using SceneGraphObject::OnLoad;
    using SceneGraphObject::InternalOnDetached;

    const std::vector<TestNode*>& Children() const { return children_; }
    const std::string& Name() const { return name_; }

    std::function<void()> onUpdate;
    bool refuseAttach = false;
    bool handlesKeys = false;
    bool acceptsFocus = true;
    SceneGraphObject* left = nullptr;
    SceneGraphObject* right = nullptr;
    SceneGraphObject* up = nullptr;
    SceneGraphObject* down = nullptr;

private:
    void Record(const char* what) {
        if (log_ != nullptr) {
            log_->push_back(name_ + " " + what);
        }
    }

    std::string name_;
    Log* log_;
    std::vector<TestNode*> children_;
};

// Tests that give assets properties through a small XML document.
class SceneTest : public TempDeviceRoot {
protected:
    // Sets a text property of the asset the way a document does.
    void SetText(ondrel::Asset& asset, const std::u16string& property, const std::u16string& value) {
        testkit::DocumentBuilder builder;
        builder.Node(u"Object").Property(property).String(u"Value", value);
        ASSERT_TRUE(asset.GetPropertyList()->Load(*Node(builder, u"Object")));
    }
    void Name(ondrel::Asset& asset, const std::u16string& name) { SetText(asset, u"Instance Name", name); }

    // Writes the builder's document in the format and returns its top-level node `name`.
    ondrel::DeserializerNodePtr Node(const testkit::DocumentBuilder& builder, const std::u16string& name,
                                     ondrel::DocumentFormat format = ondrel::DocumentFormat::Xml) {
        const std::string number = std::to_string(++documents_);
        std::u16string path = u"\\movie";
        path.append(number.begin(), number.end());
        return testkit::BuiltDocumentNode(builder, std::move(path), name, format);
    }

private:
    int documents_ = 0;
};

}  // namespace scene_test
