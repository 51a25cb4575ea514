// Building a hive's tree from its file.

#include "HiveFile.h"

#include "KeyNames.h"

namespace platform::registry {
namespace {

class TreeBuilder : public ExportTextHandler {
public:
    explicit TreeBuilder(Hive hive) : root_(std::make_shared<Key>(hive, 0, u"", u"")) {}

    std::shared_ptr<Key> root() const { return root_; }

    std::string OpenKey(Hive hive, const std::vector<std::u16string_view>& names) override {
        if (hive != root_->hive) return "the section belongs to the other hive";
        // A section mostly follows a sibling: start below the keys that it shares with the last one.
        std::size_t shared = 0;
        while (shared < names.size() && shared < lastPath_.size() && lastPath_[shared].name == names[shared]) ++shared;
        lastPath_.resize(shared);
        current_ = shared == 0 ? root_.get() : lastPath_.back().key;
        bool created = false;
        for (std::size_t i = shared; i < names.size(); ++i) {
            current_ = FindOrAddSubKey(*current_, names[i], &created).get();
            lastPath_.push_back(Step{names[i], current_});
        }
        return {};
    }

    std::string DeleteKey(Hive hive, const std::vector<std::u16string_view>& names) override {
        if (hive != root_->hive) return "the section belongs to the other hive";
        if (names.empty()) return "a whole hive is never deleted";
        current_ = nullptr;
        lastPath_.clear();
        Key* parent = root_.get();
        for (std::size_t i = 0; i + 1 < names.size(); ++i) {
            const auto next = parent->subKeys.find(FoldCase(names[i]));
            if (next == parent->subKeys.end()) return {};
            parent = next->second.get();
        }
        parent->subKeys.erase(FoldCase(names.back()));
        return {};
    }

    std::string SetValue(Value value) override {
        // Files mostly list values in order: try the end first.
        std::u16string folded = FoldCase(value.name);
        current_->values.insert_or_assign(current_->values.end(), std::move(folded), std::move(value));
        return {};
    }

    std::string DeleteValue(std::u16string_view name) override {
        current_->values.erase(FoldCase(name));
        return {};
    }

private:
    struct Step {
        std::u16string_view name;  // as the section wrote it: a view into the text, which outlives the reading
        Key* key;
    };

    std::shared_ptr<Key> root_;
    Key* current_ = nullptr;       // the key of the last section; the reader sends values only while there is one
    std::vector<Step> lastPath_;  // the keys of the last section, from the root down
};

}  // namespace

HiveLoadResult LoadHiveText(Hive hive, std::string_view bytes) {
    TreeBuilder builder(hive);
    ExportTextResult read = ReadExportText(bytes, builder);
    HiveLoadResult result;
    if (read.isText) result.root = builder.root();
    result.errorLine = read.errorLine;
    result.skipped = std::move(read.skipped);
    return result;
}

}  // namespace platform::registry
