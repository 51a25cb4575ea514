/*
 * Reads a document file into memory and keeps aligned copies of texts that cannot be read in
 * place.
 */
#include "BinaryFileImage.h"

#include "RecordScan.h"

#include "ondrel/FileStream.h"

namespace ondrel::binary {

bool BinaryFileImage::Load(const char16_t* path) {
    FileStream file;
    if (!file.Open(path)) {
        return false;
    }
    const std::int32_t size = file.GetLength();
    if (size <= 0 || !stream_.Resize(size)) {
        return false;
    }
    return file.Read(stream_.GetBuffer(), size) == size;
}

const char16_t* BinaryFileImage::AlignedText(const std::uint8_t* bytes, std::size_t units) {
    const std::lock_guard<std::mutex> guard(textsLock_);
    // The address alone is the key. Map entries stay put when others are added, so pointers
    // returned earlier remain good.
    auto [entry, added] = texts_.try_emplace(bytes);
    if (added) {
        entry->second.resize(units);
        for (std::size_t i = 0; i < units; ++i) {
            entry->second[i] = ReadUnit(bytes, i);
        }
    }
    return entry->second.c_str();
}

}  // namespace ondrel::binary
