#pragma once
// What the input and output tests share: the test's thread as the UI thread, a fresh device root, pictures
// written as files, and a pump that waits (with a guard against hangs only) for work of real threads.

#include "kit/TempDeviceRoot.h"
#include "kit/UiThread.h"

#include "AsyncTask.h"

#include "ondrel/Image.h"
#include "platform/FastAlloc.h"
#include "platform/Files.h"

#include <boost/intrusive_ptr.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace iotest {

// A picture of the given sides and depth (24 or 32 bits), each pixel's colour made from its position.
inline boost::intrusive_ptr<ondrel::Image> Picture(int width, int height, int bpp = 24) {
    const int stride = ((width * bpp / 8) + 3) & ~3;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    for (std::size_t index = 0; index < pixels.size(); ++index) pixels[index] = static_cast<unsigned char>(index * 7);
    boost::intrusive_ptr<ondrel::Image> image(new ondrel::Image);
    EXPECT_TRUE(image->LoadMemory(pixels.data(), width, height, bpp));
    return image;
}

// Writes a picture file at a device path in the engine's format (PNG or JPEG).
inline void WritePicture(std::u16string_view path, int width, int height, ondrel::Image::ImageType type,
                         int bpp = 24) {
    const auto image = Picture(width, height, bpp);
    unsigned char* data = nullptr;
    unsigned long length = 0;
    ASSERT_TRUE(image->SaveMemory(&data, &length, type));
    auto file = platform::File::Open(path, platform::FileAccess::Write, platform::FileDisposition::CreateAlways);
    ASSERT_TRUE(file.ok());
    EXPECT_TRUE(file->Write(data, length).ok());
    fast_free(data);
}

// A native listener of a task's OnComplete that calls a function.
class CompletionListener {
public:
    using Function = std::function<void(const Parvel::IO::TaskReference& task, int result)>;
    CompletionListener(Parvel::IO::AsyncTask& task, Function function) : function_(std::move(function)) {
        task.OnComplete.Connect(this, &CompletionListener::On);
    }
    void On(Parvel::IO::TaskReference task, int result) { function_(task, result); }

private:
    Function function_;
};

class IoTest : public TempDeviceRoot {
protected:
    // Connects a function to the task's OnComplete for the rest of the test.
    void Listen(Parvel::IO::AsyncTask& task, CompletionListener::Function function) {
        listeners_.push_back(std::make_unique<CompletionListener>(task, std::move(function)));
    }

    // Runs the UI thread's requests until `done` holds; fails after a minute (a hang, not a timing check).
    void PumpUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done()) {
            ui_.Pump();
            if (done()) break;
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "waited a minute";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ui_.Pump();
    }

    uithread::UiThread ui_;
    std::vector<std::unique_ptr<CompletionListener>> listeners_;
};

}  // namespace iotest
