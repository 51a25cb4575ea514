#pragma once
// The conditions of a music query: an ordered list of texts and integers. An operation reads them by position;
// a condition of the other kind than the one it expects reads as "" or 0.

#include "Bstrlib/BString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Parvel::database {

class MusicCondition {
public:
    virtual ~MusicCondition() = default;
    virtual Bstrlib::BString Text() const { return {}; }
    virtual std::int32_t Integer() const { return 0; }
};

class MusicTextCondition final : public MusicCondition {
public:
    explicit MusicTextCondition(Bstrlib::BString text) : text_(std::move(text)) {}
    Bstrlib::BString Text() const override { return text_; }

private:
    Bstrlib::BString text_;
};

class MusicIntCondition final : public MusicCondition {
public:
    explicit MusicIntCondition(std::int32_t value) : value_(value) {}
    std::int32_t Integer() const override { return value_; }

private:
    std::int32_t value_;
};

class MusicWhereConditions {
public:
    void AddCondition(const Bstrlib::BString& text) { conditions_.push_back(std::make_shared<MusicTextCondition>(text)); }
    void AddIntCondition(std::int32_t value) { conditions_.push_back(std::make_shared<MusicIntCondition>(value)); }

    std::size_t size() const { return conditions_.size(); }
    const MusicCondition& operator[](std::size_t index) const { return *conditions_[index]; }

private:
    std::vector<std::shared_ptr<const MusicCondition>> conditions_;
};

}  // namespace Parvel::database
