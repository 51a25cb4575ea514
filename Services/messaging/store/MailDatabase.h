#pragma once
// MailDatabase: the message pages' record store over one store of the messaging API, found by its display
// name ("SMS" for text messages, else a mail account's name). Select reads the inbox (and Sent Items when the
// condition asks) into a live MailQueryResult; Insert sends a new message; Delete removes one. A name that
// names no store gives a storeless database: Select gives empty results, Insert and Delete Unknown. Store
// failures throw Parvel::Exception with the failing result code. UI thread only.

#include "IDatabase.h"
#include "Log/ScopedLog.h"
#include "platform/MessageStore.h"
#include "store/MailMessage.h"
#include "store/MailStoreNotifier.h"
#include "store/MessageID.h"

#include <memory>
#include <optional>

namespace Parvel::database {

class MailQueryResult;
class MailSortBy;
class MailWhereCondition;

class MailDatabase final : public IDatabase<MailMessage> {
public:
    // Logs on and opens the store of that name, ignoring case; throws Parvel::Exception when the messaging
    // API fails. Nothing stays held when it throws.
    MailDatabase(Bstrlib::BString storeName, Log::ScopedLogPtr log);
    MailDatabase(const MailDatabase&) = delete;
    MailDatabase& operator=(const MailDatabase&) = delete;
    ~MailDatabase() override;

    // Always a MailQueryResult. Throws Parvel::Exception for a condition or sort order of another service.
    QueryResultPtr<MailMessage> Select(IWhereCondition* where, ISortBy* sortBy) override;
    // Success, or Unknown when there is no store or the submission failed.
    DatabaseOperationResult Insert(MailMessage* message) override;
    // Success; DoesNotExist when the message is in neither the inbox nor Sent Items; Unknown otherwise.
    DatabaseOperationResult Delete(MailMessage* message) override;
    // Messages are never changed through the store: always InvalidOperation.
    DatabaseOperationResult Update(MailMessage* message) override;

    // Reads one folder's rows into the result: matching rows at once, undecided ones through a posted check.
    void ReadMessagesFromFolder(platform::mapi::Folder& folder, const MailWhereCondition* where,
                                const MailSortBy* sortBy, bool isInbox, MailQueryResult& result);

    // The inbox's unread count; 0 without a store.
    std::int32_t GetUnreadMessageCount();
    // Removes the store from the device; the database is storeless afterwards.
    void DeleteStore();
    void Synchronize();
    // Whether both name the same entry; false without a store.
    bool CompareIDs(const MessageID& a, const MessageID& b);
    // Whether the account appends its signature to replies and forwards.
    bool GetUseSignatureReplyForwardProperty();

    bool HasStore() const { return store_ != nullptr; }
    const Bstrlib::BString& GetStoreName() const { return storeName_; }
    // The store's notifier; null without a store or when the store refused it.
    const MailStoreNotifierPtr& GetNotifier() const { return notifier_; }

private:
    // One successful MAPIInitialize, undone when destroyed.
    class MapiInitialization {
    public:
        MapiInitialization();
        ~MapiInitialization();
        MapiInitialization(const MapiInitialization&) = delete;
        MapiInitialization& operator=(const MapiInitialization&) = delete;
    };
    // The notifier's advise connection on the store, unadvised when destroyed.
    class AdviseConnection {
    public:
        AdviseConnection(std::shared_ptr<platform::mapi::MsgStore> store, platform::mapi::ULONG connection)
            : store_(std::move(store)), connection_(connection) {}
        ~AdviseConnection() { store_->Unadvise(connection_); }
        AdviseConnection(const AdviseConnection&) = delete;
        AdviseConnection& operator=(const AdviseConnection&) = delete;

    private:
        std::shared_ptr<platform::mapi::MsgStore> store_;
        platform::mapi::ULONG connection_;
    };

    void OpenStore();
    void Advise();
    // The opened inbox, or Sent Items when `sentItems`; throws with the given codes.
    std::unique_ptr<platform::mapi::Folder> OpenInbox(const char* function, int readCode, int openCode);
    std::unique_ptr<platform::mapi::Folder> OpenSentItems(const char* function, int readCode, int openCode);

    Bstrlib::BString storeName_;
    MessageID storeId_;
    Log::ScopedLogPtr log_;
    // Declared in the order they are made; destroyed in reverse: advise, store, session, initialisation.
    std::optional<MapiInitialization> mapi_;
    std::shared_ptr<platform::mapi::Session> session_;
    std::shared_ptr<platform::mapi::MsgStore> store_;
    MailStoreNotifierPtr notifier_;
    // Shared with the results: a result the script keeps after dropping its database still follows the store.
    std::shared_ptr<AdviseConnection> advise_;
};

}  // namespace Parvel::database
