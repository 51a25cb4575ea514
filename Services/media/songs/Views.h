#pragma once
// The views: each decides which tables a query reads, with which key and conditions, and in which order the
// records come back. Views hold the volume, the table specifications and the storage list they read; the song
// tables own them.

#include "songs/Database.h"
#include "songs/StorageNameList.h"
#include "songs/TableDeclaration.h"
#include "songs/Volume.h"

#include <array>
#include <cstdint>

namespace Parvel::Services::Media {

// What the views that read songs share.
struct SongSources {
    const Volume& volume;
    const SongTableSpec& songs;
    const StorageNameList& storages;
};

class View {
public:
    virtual ~View() = default;
    // Whether the mask holds the field the view orders or selects by.
    virtual bool checkSortingFields(std::uint32_t mask) const = 0;
    // Number of fields of the view's table that the mask selects.
    virtual std::uint32_t countFields(std::uint32_t mask) const;
    // Size of a record of the fields of mask.
    virtual std::uint32_t fieldsSize(std::uint32_t mask) const;
    // Appends the records to the query's buffers; always 0.
    virtual std::uint32_t execute(SongQuery& query) = 0;

protected:
    explicit View(const TableSpec& table) : table_(table) {}
    const TableSpec& table_;
};

// Every song of every storage; by title when the mask holds it.
class View_AllSongs final : public View {
public:
    explicit View_AllSongs(const SongSources& sources) : View(sources.songs), sources_(sources) {}
    bool checkSortingFields(std::uint32_t mask) const override;
    std::uint32_t execute(SongQuery& query) override;

private:
    SongSources sources_;
};

// The songs of every storage whose key fields equal the conditions; by album, track and title.
class View_SongsWhereEqual final : public View {
public:
    View_SongsWhereEqual(const SongSources& sources, std::array<std::uint32_t, 3> keyFields, std::uint32_t keyCount,
                         std::uint16_t keyFlags = 0, std::array<std::uint32_t, 3> propertyFlags = {});
    bool checkSortingFields(std::uint32_t) const override { return true; }
    std::uint32_t execute(SongQuery& query) override;

private:
    SongSources sources_;
    std::array<std::uint32_t, 3> keyFields_;
    std::uint32_t keyCount_;
    std::uint16_t keyFlags_;
    std::array<std::uint32_t, 3> propertyFlags_;
};

// The distinct values of one text field among the songs whose key fields equal the conditions (without key
// fields: among all songs), in text order.
class View_ValuesWhereEqual : public View {
public:
    View_ValuesWhereEqual(const SongSources& sources, std::uint32_t valueField, std::array<std::uint32_t, 3> keyFields,
                          std::uint32_t keyCount);
    bool checkSortingFields(std::uint32_t mask) const override { return (mask & valueField_) != 0; }
    std::uint32_t execute(SongQuery& query) override;

private:
    SongSources sources_;
    std::uint32_t valueField_;
    std::array<std::uint32_t, 3> keyFields_;
    std::uint32_t keyCount_;
};

// The distinct values of one text field over every storage, without key.
class View_ValuesOfField final : public View_ValuesWhereEqual {
public:
    View_ValuesOfField(const SongSources& sources, std::uint32_t valueField)
        : View_ValuesWhereEqual(sources, valueField, {}, 0) {}
};

// Every record of a table in one of its sort orders.
class View_Table final : public View {
public:
    View_Table(const Volume& volume, const TableSpec& table, std::uint32_t sortOrder)
        : View(table), volume_(volume), sortOrder_(sortOrder) {}
    bool checkSortingFields(std::uint32_t) const override { return true; }
    std::uint32_t execute(SongQuery& query) override;

private:
    const Volume& volume_;
    std::uint32_t sortOrder_;
};

// The records of a table whose key fields equal the conditions, in the table's sort order.
class View_TableWhereEqual : public View {
public:
    View_TableWhereEqual(const Volume& volume, const TableSpec& table, std::uint32_t sortOrder,
                         std::array<std::uint32_t, 3> keyFields, std::uint32_t keyCount)
        : View(table), volume_(volume), sortOrder_(sortOrder), keyFields_(keyFields), keyCount_(keyCount) {}
    bool checkSortingFields(std::uint32_t) const override { return true; }
    std::uint32_t execute(SongQuery& query) override;

private:
    const Volume& volume_;
    std::uint32_t sortOrder_;
    std::array<std::uint32_t, 3> keyFields_;
    std::uint32_t keyCount_;
};

// The songs of one user playlist in playlist order; an entry whose song is on no storage gives a record with
// only its file path and title.
class View_PlaylistSongs final : public View {
public:
    View_PlaylistSongs(const SongSources& sources, const TableSpec& entries)
        : View(sources.songs), sources_(sources), entries_(entries) {}
    bool checkSortingFields(std::uint32_t mask) const override;
    std::uint32_t execute(SongQuery& query) override;

private:
    SongSources sources_;
    const TableSpec& entries_;
};

// The names of one group type from "group_info"; counted and sized against the songs table, whose one text
// field of that type the caller asks for.
class View_GroupsOfType final : public View_TableWhereEqual {
public:
    // type: 0 album, 1 artist, 2 genre, 3 composer.
    View_GroupsOfType(const Volume& volume, const SongTableSpec& songs, const TableSpec& groups, std::uint32_t type);
    bool checkSortingFields(std::uint32_t mask) const override;
    std::uint32_t countFields(std::uint32_t mask) const override;
    std::uint32_t fieldsSize(std::uint32_t mask) const override;
    std::uint32_t execute(SongQuery& query) override;

private:
    const SongTableSpec& songs_;
    std::uint32_t type_;
};

}  // namespace Parvel::Services::Media
