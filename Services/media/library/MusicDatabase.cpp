/*
 * Runs numbered song views against the song tables and keeps the results as a song list, a list of
 * group names and a collapsible tree. Each reader builds a SongQuery, sets its conditions, calls
 * ready() and runs the query; the GetCur methods then hand out what was kept. Select and
 * SelectGroup replace their state only after the query succeeds, while SelectTreeGroup clears or
 * unfolds first and fills afterwards. SetUnknownLabels has to run before a group or tree is read,
 * because names are compared with the labels at that moment and lists already built are not sorted
 * again.
 */
#include "library/MusicDatabase.h"

#include "library/MusicQueryResult.h"
#include "library/SongListResult.h"
#include "library/SongRecords.h"
#include "songs/SongTables.h"

#include "platform/Text.h"

#include <numeric>
#include <stdexcept>

namespace Parvel::database {
namespace {

using Services::Media::SongQuery;

// Turns a null data() into an empty literal, so setString is handed a real string even for a
// condition without text.
const char16_t* TextOf(const BString& text) { return text.data() != nullptr ? text.data() : u""; }

[[noreturn]] void ParameterError() { throw std::runtime_error("parameter error."); }

// A non-empty label that equals the name without regard to case.
bool IsLabel(const BString& label, const BString& name) {
    // An empty label matches nothing, not even an empty name. Until SetUnknownLabels has run,
    // names therefore stay in the order of the query. Equal lengths are checked first, which lets
    // the loop index both views with one counter.
    const std::u16string_view a = Bstrlib::View(label), b = Bstrlib::View(name);
    if (a.empty() || a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (platform::ToLower(a[i]) != platform::ToLower(b[i])) return false;
    }
    return true;
}

// Sets the query conditions of a song view from the list; false when the view needs another number of them.
bool SetSongConditions(std::int32_t view, const MusicWhereConditions& conditions, SongQuery& query) {
    // Views 5, 10 to 13 and 28 take exactly one condition and views 20 to 24 exactly two. The
    // remaining views accept a list of any length and ignore it, so a surplus condition there is
    // not reported.
    switch (view) {
        case 5:
        case 10:
        case 11:
        case 12:
        case 13:
            if (conditions.size() != 1) return false;
            query.conditions[0].setString(TextOf(conditions[0].Text()));
            return true;
        case 28:
            if (conditions.size() != 1) return false;
            query.conditions[0].setInteger(PlaylistIdOfKey(conditions[0].Text()));
            return true;
        // The condition of this view is fixed here; whatever the caller passed is not looked at.
        case 14:
            query.conditions[0].setInteger(49);
            return true;
        case 20:
        case 21:
        case 22:
        case 23:
        case 24:
            if (conditions.size() != 2) return false;
            query.conditions[0].setString(TextOf(conditions[0].Text()));
            query.conditions[1].setString(TextOf(conditions[1].Text()));
            return true;
        default:
            return true;
    }
}

const MusicWhereConditions& OrEmpty(const MusicWhereConditions* conditions) {
    // Static because a reference to it is returned and must stay valid after the call.
    static const MusicWhereConditions empty;
    return conditions != nullptr ? *conditions : empty;
}

std::shared_ptr<MusicTreeInfo> Node(std::int32_t fold, std::int32_t type, std::int32_t level, const BString& title,
                                    const std::shared_ptr<MusicTreeInfo>& parent = nullptr) {
    auto node = std::make_shared<MusicTreeInfo>();
    node->Fold = fold;
    node->Type = type;
    node->Level = level;
    node->Title = title;
    node->Parent = parent;
    return node;
}

BString CutLabel(const BString& label) {
    const std::u16string_view text = Bstrlib::View(label);
    // One character is left for the terminator: a label of 300 characters is cut to 259, one of 20
    // stays whole.
    const std::size_t length = std::min(text.size(), MusicDatabase::kLabelCapacity - 1);
    return BString(text.data(), static_cast<std::int32_t>(length));
}

}  // namespace

MusicDatabase::MusicDatabase() : MusicDatabase(Services::Media::SongTables::instance()) {}

MusicDatabase::MusicDatabase(Services::Media::SongTables& tables) : tables_(tables) {}

// Initialises the tables on first need and tries again at each later call until they report
// success. The readers in this class ignore the result and let the outcome of their own query
// decide.
bool MusicDatabase::ready() {
    if (tables_.isReady() != Services::Media::kSuccess) tables_.init();
    return tables_.isReady() == Services::Media::kSuccess;
}

bool MusicDatabase::Select(std::int32_t view, const MusicWhereConditions* conditions) {
    auto query = std::make_unique<SongQuery>(static_cast<std::uint32_t>(view), kSongMask);
    // Conditions are checked before the tables are touched, so a wrong call throws with the
    // current list and play order intact.
    if (!SetSongConditions(view, OrEmpty(conditions), *query)) ParameterError();
    ready();
    if (tables_.query(*query) != Services::Media::kSuccess) return false;
    m_CurMusicList = std::make_shared<SongList>(std::move(query));
    // The play order must have one entry per song of the new list, since other methods use the
    // same index for both. A list of three songs gets 0, 1, 2.
    m_PlayOrder.resize(m_CurMusicList->size());
    std::iota(m_PlayOrder.begin(), m_PlayOrder.end(), 0);
    return true;
}

QueryResultPtr<MusicInfo> MusicDatabase::GetList(std::int32_t view, const MusicWhereConditions* conditions) {
    auto query = std::make_unique<SongQuery>(static_cast<std::uint32_t>(view), kSongMask);
    // A wrong number of conditions gives the same empty result as a failed query, where Select
    // would throw.
    if (!SetSongConditions(view, OrEmpty(conditions), *query)) return MakeMusicQueryResult<MusicInfo>();
    ready();
    if (tables_.query(*query) != Services::Media::kSuccess) return MakeMusicQueryResult<MusicInfo>();
    return MakeSongListResult(std::make_shared<SongList>(std::move(query)));
}

bool MusicDatabase::SelectGroup(std::int32_t view, std::uint32_t mask, const MusicWhereConditions* conditions) {
    SongQuery query(static_cast<std::uint32_t>(view), mask);
    // Only these views are narrowed by a name, such as the albums of one artist; other views
    // ignore the conditions.
    if (view >= 15 && view <= 19) {
        const MusicWhereConditions& list = OrEmpty(conditions);
        if (list.size() != 1) ParameterError();
        query.conditions[0].setString(TextOf(list[0].Text()));
    }
    ready();
    if (tables_.query(query) != Services::Media::kSuccess) return false;
    // Chooses the label by what the view lists: artists, albums, genres or composers. For other
    // views it stays null and every name is kept as it comes.
    const BString* label = nullptr;
    switch (view) {
        case 6:
        case 16:
        case 17:
            label = &m_UnknownArtist;
            break;
        case 7:
        case 15:
        case 18:
        case 19:
            label = &m_UnknownAlbum;
            break;
        case 8:
            label = &m_UnknownGenre;
            break;
        case 9:
            label = &m_UnknownComposer;
            break;
        default:
            break;
    }
    m_CurGroupList.clear();
    bool labelSeen = false;
    // Names equal to the label are held back and the label is added once after the loop, in its
    // own spelling. With the label "Unknown", the names "Abba", "unknown", "Zed" become "Abba",
    // "Zed", "Unknown".
    for (std::uint32_t i = 0; i < query.recordCount; ++i) {
        const BString name = NameOfRecord(query.records[i]);
        if (label != nullptr && IsLabel(*label, name)) {
            labelSeen = true;
        } else {
            m_CurGroupList.push_back(name);
        }
    }
    if (labelSeen) m_CurGroupList.push_back(*label);
    return true;
}

// A null node rebuilds the top level, and a given node is toggled: expanded becomes collapsed and
// the reverse. The return value tells whether the request made sense, not whether records were
// found, so a failed query also gives true. The node is changed in place, and GetCurTreeGroupList
// has to be called again to see the new rows.
bool MusicDatabase::SelectTreeGroup(std::int32_t view, std::uint32_t mask, const MusicWhereConditions* conditions,
                                    const std::shared_ptr<MusicTreeInfo>& node) {
    if (conditions == nullptr || conditions->size() == 0) return false;
    const std::int32_t rootView = (*conditions)[0].Integer();
    if (node == nullptr) {
        // The old tree goes before the query runs, so a failed query leaves an empty tree.
        m_CurTreeGroupList.clear();
        SongQuery query(static_cast<std::uint32_t>(view), mask);
        ready();
        if (tables_.query(query) != Services::Media::kSuccess) return true;
        bool artistSeen = false, genreSeen = false, composerSeen = false;
        for (std::uint32_t i = 0; i < query.recordCount; ++i) {
            const BString name = NameOfRecord(query.records[i]);
            if (view == 6 && IsLabel(m_UnknownArtist, name)) {
                artistSeen = true;
            } else if (view == 8 && IsLabel(m_UnknownGenre, name)) {
                genreSeen = true;
            } else if (view == 9 && IsLabel(m_UnknownComposer, name)) {
                composerSeen = true;
            } else {
                m_CurTreeGroupList.push_back(Node(MusicTreeInfo::kCollapsed, MusicTreeInfo::kTopLevel, 0, name));
            }
        }
        // At most one flag can be set, because each is tied to a different view.
        const BString* label = artistSeen     ? &m_UnknownArtist
                               : genreSeen    ? &m_UnknownGenre
                               : composerSeen ? &m_UnknownComposer
                                              : nullptr;
        if (label != nullptr) {
            m_CurTreeGroupList.push_back(Node(MusicTreeInfo::kCollapsed, MusicTreeInfo::kTopLevel, 0, *label));
        }
        return true;
    }
    if (node->Type != MusicTreeInfo::kTopLevel && node->Type != MusicTreeInfo::kUnderTopLevel) return false;
    // Collapsing drops the children, and the next expansion queries them afresh. Folds below this
    // node are forgotten with them.
    if (node->Fold == MusicTreeInfo::kExpanded) {
        node->Fold = MusicTreeInfo::kCollapsed;
        node->m_Children.clear();
        return true;
    }
    // Leaves such as "AllSongs" share the type of expandable nodes and pass the check above; they
    // stop here unchanged.
    if (node->Fold != MusicTreeInfo::kCollapsed) return true;
    // Marked as expanded before the query, so a node whose query fails stays open with just the
    // children added up to then.
    node->Fold = MusicTreeInfo::kExpanded;
    node->m_Children.clear();

    if (node->Type == MusicTreeInfo::kUnderTopLevel) {
        // The "Albums" node of a genre or composer: the albums of the name in the second condition.
        if (conditions->size() != 2) return true;
        SongQuery query(static_cast<std::uint32_t>(view), mask);
        query.conditions[0].setString(TextOf((*conditions)[1].Text()));
        ready();
        if (tables_.query(query) != Services::Media::kSuccess) return true;
        bool albumSeen = false;
        for (std::uint32_t i = 0; i < query.recordCount; ++i) {
            const BString name = NameOfRecord(query.records[i]);
            if (IsLabel(m_UnknownAlbum, name)) {
                albumSeen = true;
            } else {
                // Children take the node's own level, so albums below an "Albums" node of level 3
                // are at level 3 too.
                node->m_Children.push_back(
                    Node(MusicTreeInfo::kLeaf, MusicTreeInfo::kUnderAlbums, node->Level, name, node));
            }
        }
        if (albumSeen) {
            node->m_Children.push_back(
                Node(MusicTreeInfo::kLeaf, MusicTreeInfo::kUnderAlbums, node->Level, m_UnknownAlbum, node));
        }
        return true;
    }

    // An artist shows its albums; a genre or composer an "Albums" node and its artists.
    node->m_Children.push_back(Node(MusicTreeInfo::kLeaf, MusicTreeInfo::kUnderTopLevel, 1, BString(u"AllSongs"), node));
    // The child query is derived from the root view and the node's title; the caller's view and
    // mask are not used here. Root 6 reads view 15 with mask 4 and puts the albums at level 3.
    // Roots 8 and 9 read views 16 and 17 with mask 16 and put the artists at level 2.
    std::uint32_t childView = 15, childMask = 4;
    std::int32_t level = 3;
    if (rootView != 6) {
        node->m_Children.push_back(
            Node(MusicTreeInfo::kCollapsed, MusicTreeInfo::kUnderTopLevel, 3, BString(u"Albums"), node));
        childView = rootView == 8 ? 16 : rootView == 9 ? 17 : 15;
        childMask = 16;
        level = 2;
    }
    SongQuery query(childView, childMask);
    query.conditions[0].setString(TextOf(node->Title));
    ready();
    if (tables_.query(query) != Services::Media::kSuccess) return true;
    bool artistSeen = false, albumSeen = false;
    for (std::uint32_t i = 0; i < query.recordCount; ++i) {
        const BString name = NameOfRecord(query.records[i]);
        // View 15 yields albums and the other child views artists, so each is compared with its
        // own label only.
        if (childView == 15 && IsLabel(m_UnknownAlbum, name)) {
            albumSeen = true;
        } else if (childView != 15 && IsLabel(m_UnknownArtist, name)) {
            artistSeen = true;
        } else {
            node->m_Children.push_back(Node(MusicTreeInfo::kLeaf, MusicTreeInfo::kUnderTopLevel, level, name, node));
        }
    }
    const BString* label = artistSeen ? &m_UnknownArtist : albumSeen ? &m_UnknownAlbum : nullptr;
    if (label != nullptr) {
        node->m_Children.push_back(Node(MusicTreeInfo::kLeaf, MusicTreeInfo::kUnderTopLevel, level, *label, node));
    }
    return true;
}

QueryResultPtr<MusicInfo> MusicDatabase::GetCurMusicList() const { return MakeSongListResult(m_CurMusicList); }

QueryResultPtr<MusicInfo> MusicDatabase::GetCurGroupList() const {
    std::vector<std::shared_ptr<MusicInfo>> groups;
    for (const BString& name : m_CurGroupList) {
        auto group = std::make_shared<MusicInfo>();
        group->Title = name;
        groups.push_back(std::move(group));
    }
    return MakeMusicQueryResult(std::move(groups));
}

// Returns the tree's own nodes, not copies: a node taken from the result can be passed to
// SelectTreeGroup and the change lands in the tree. The list of rows itself is fixed when the call
// is made.
QueryResultPtr<MusicTreeInfo> MusicDatabase::GetCurTreeGroupList() const {
    std::vector<std::shared_ptr<MusicTreeInfo>> nodes;
    for (const auto& top : m_CurTreeGroupList) {
        nodes.push_back(top);
        if (top->Fold != MusicTreeInfo::kExpanded) continue;
        for (const auto& child : top->m_Children) {
            nodes.push_back(child);
            if (child->Fold != MusicTreeInfo::kExpanded) continue;
            for (const auto& grandchild : child->m_Children) nodes.push_back(grandchild);
        }
    }
    return MakeMusicQueryResult(std::move(nodes));
}

// Changes the order in memory only; SetPlayingList is what writes it to the table.
void MusicDatabase::ResetPlayOrder() {
    m_PlayOrder.resize(m_CurMusicList->size());
    std::iota(m_PlayOrder.begin(), m_PlayOrder.end(), 0);
}

void MusicDatabase::SetUnknownLabels(const BString& artist, const BString& album, const BString& genre,
                                     const BString& composer) {
    m_UnknownArtist = CutLabel(artist);
    m_UnknownAlbum = CutLabel(album);
    m_UnknownGenre = CutLabel(genre);
    m_UnknownComposer = CutLabel(composer);
}

}  // namespace Parvel::database
