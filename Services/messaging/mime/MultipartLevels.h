#pragma once
// The open multipart levels of one piece of content, outermost first, and the one look-out for delimiters they
// share. Each level ends its parts at its delimiter ("--" and its boundary), found anywhere in what reaches it,
// and what reaches a level has passed every level around it. Looking level by level would cost each byte one
// check per open level; here a run of bytes that could begin a delimiter is held once and looked up against
// the delimiters of all levels that see it:
// - a run starts at a "-" and grows while the delimiter of some level goes on with it;
// - when none does, the run ends the outermost level whose whole delimiter it began with, the bytes after that
//   delimiter being read again from there; a run that began no delimiter is content, and the byte that ended
//   it is looked at again (it may start the next run).
// So a delimiter of an enclosing level is found inside an inner level's part, and an inner level's delimiter
// that is the start of an enclosing one still ends the inner part when the enclosing one does not follow. Only
// delimiters that overlap read differently from a pass per level: one of an enclosing level that starts inside
// an inner one's, and the rest of a run that a level starts looking at halfway (all levels read it afresh).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Parvel::Services::Messaging {

class MimeMultipartReader;

class MultipartLevels {
public:
    // Levels below the outermost one, which is the first level and owns this object.
    explicit MultipartLevels(MimeMultipartReader& outermost);
    MultipartLevels(const MultipartLevels&) = delete;
    MultipartLevels& operator=(const MultipartLevels&) = delete;

    // A multipart starts inside the innermost level's current part, looking for its first delimiter; returns
    // its index (0 is the outermost).
    std::size_t Open(MimeMultipartReader& level);
    // The innermost level goes (its parts ended).
    void Close(const MimeMultipartReader& level);
    // The level at `index`, done with the bytes after its delimiter, passes content on to a new part.
    void PartStarted(std::size_t index);

    // Content of the outermost multipart, in order, in pieces of any size.
    void Feed(std::string_view bytes);
    // The content ended: a held run is settled as if no more bytes could come.
    void End();

private:
    struct Entry {
        std::string_view delimiter;
        std::size_t level;
    };
    static constexpr std::size_t kNone = SIZE_MAX;

    // Scans bytes until the levels change in a way that asks for bytes to be read again (then held in
    // replay_, which comes before the rest); returns how many of `bytes` it took.
    std::size_t Scan(std::string_view bytes);
    // Grows the held run by the byte when a delimiter goes on with it.
    bool Extend(char byte);
    // Ends the held run: its delimiter found, the bytes after it kept to be read again; or its bytes passed on
    // as content.
    void Settle();
    // Hands content to the first level that does not pass content on, or to the innermost part; stops early
    // when that changes the levels (returns how many bytes it took), so the rest is looked at again.
    std::size_t Deliver(std::string_view bytes);
    void DelimiterFound(std::size_t level);
    // The first `count` levels look for their delimiter.
    void SetLookingLevels(std::size_t count);
    void Reconsider();

    std::vector<MimeMultipartReader*> levels_;
    // Levels before this one pass content on to their parts; it takes content itself (or, at levels_.size(),
    // the innermost level's part does).
    std::size_t firstStopped_ = 0;
    // The delimiters of the levels that look for theirs (levels 0 .. looking_ - 1), sorted by text, then by
    // level, so that those going on with a run are one range.
    std::vector<Entry> entries_;
    std::size_t looking_ = 0;
    std::uint64_t generation_ = 0;  // counts changes of where content goes and of the delimiters looked for

    std::string run_;                    // the held run: the start of every delimiter in [first_, last_)
    std::size_t first_ = 0;
    std::size_t last_ = 0;
    std::size_t foundLevel_ = kNone;     // the outermost level whose whole delimiter the run began with
    std::size_t foundLength_ = 0;
    std::string replay_;                 // bytes to read again before the rest
};

}  // namespace Parvel::Services::Messaging
