#pragma once
// What the movie tests share: a device root with a movie host, and movie documents written in either form.

#include "kit/TempDeviceRoot.h"
#include "kit/DocumentBuilder.h"
#include "kit/MovieHost.h"

#include "ondrel/DocumentNode.h"
#include "ondrel/Movie.h"
#include "ondrel/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace movie_test {

// The device path of a movie document in the form: "\movies\<name>.ondrel" or "...odv".
inline std::u16string MoviePath(const std::u16string& name, ondrel::DocumentFormat format) {
    return u"\\" + name + (format == ondrel::DocumentFormat::Binary ? u".ondrel" : u".odv");
}

// A movie document: platform, design size, an empty library and the scenes.
inline testkit::DocumentNode& AddMovie(testkit::DocumentBuilder& builder, const std::u16string& platformName,
                                       int scenes) {
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", platformName);
    movie.Property(u"Dimensions").Size(u"Value", tarnwell::fixed::FromInt(320), tarnwell::fixed::FromInt(240));
    movie.Child(u"LibraryManager").Child(u"Library");
    for (int i = 0; i < scenes; ++i) {
        movie.Child(u"Scene");
    }
    return movie;
}

inline bool Write(const testkit::DocumentBuilder& builder, const std::u16string& path,
                  ondrel::DocumentFormat format) {
    return format == ondrel::DocumentFormat::Binary ? builder.WriteBinary(path) : builder.WriteXml(path);
}

// Counts the update passes of an asset (its onUpdate event).
struct UpdateCounter {
    void Count(tarnwell::SwigScriptObject) { ++updates; }
    int updates = 0;
};

class MovieTest : public TempDeviceRoot {
protected:
    void SetUp() override {
        TempDeviceRoot::SetUp();
        host_ = std::make_unique<testkit::MovieHost>();
    }
    void TearDown() override {
        host_.reset();
        TempDeviceRoot::TearDown();
    }

    // Writes a movie with one scene in the form and loads it; the scene's updates are counted.
    void LoadOneSceneMovie(ondrel::DocumentFormat format = ondrel::DocumentFormat::Binary) {
        testkit::DocumentBuilder builder;
        AddMovie(builder, u"GLESPlatform", 1);
        const std::u16string path = MoviePath(u"main", format);
        ASSERT_TRUE(Write(builder, path, format));
        ASSERT_TRUE(movie().Load(path.c_str(), u"en-us", false));
        ASSERT_NE(movie().GetActiveScene(), nullptr);
        movie().GetActiveScene()->GetOnUpdate().Connect(&counter_, &UpdateCounter::Count);
    }

    testkit::MovieHost& host() { return *host_; }
    ondrel::Movie& movie() { return host_->movie(); }
    int updates() const { return counter_.updates; }

    std::unique_ptr<testkit::MovieHost> host_;
    UpdateCounter counter_;
};

}  // namespace movie_test
