#pragma once

#include "core/dao/util/DataAccessAction.h"
#include "core/source/outlook/Outlook.h"
#include "core/util/FolderType.h"
#include "core/util/OutlookAccess.h"
#include "core/util/RvOutlookDataFile.h"
#include "core/util/RvOutlookFolder.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace brelvo {

// The one connection of the process to Outlook, shared by the calendar tasks, the
// contact bridge, the set-up pages and the calendar service. It is opened on first
// demand and kept until shut-down; taking and giving back a use only counts, and a
// writer is remembered so the pass can wait before it writes.
class OutlookServicePool : public OutlookAccess {
public:
    // Makes the Outlook connection for a profile and password (the real connection on
    // Windows; tests install the in-memory one).
    using ConnectionFactory =
        std::function<std::shared_ptr<Outlook>(const QString& profile, const QString& password)>;

    static std::shared_ptr<OutlookServicePool> getInstance();
    // Installs the instance as the core's Outlook access.
    static void install();

    std::shared_ptr<Outlook> getZovadivion(DataAccessAction action);
    // nullptr off Windows (nothing counted) and when Outlook cannot be reached (counted).
    std::shared_ptr<Outlook> getZovadivion(DataAccessAction action, const QString& profile,
                                           const QString& password);
    void closeZovadivion(const std::shared_ptr<Outlook>& outlook, DataAccessAction action);
    bool isWritingData() const;
    bool readyForWrite() const;
    int connectionsOpen() const;

    std::optional<QString> testZovadivion() override;
    QList<RvOutlookDataFile> loadOutlookDataFiles(FolderType type) override;
    QList<RvOutlookFolder> loadOutlookFolders(FolderType type) override;
    QList<RvOutlookDataFile> loadOutlookFolders(FolderType type, const std::shared_ptr<Outlook>& outlook);
    void saveNewCalendar(const RvOutlookDataFile& dataFile, const QString& name);
    void shutdownZovadivion() override;

    // The contact exchange of the contact service, through OutlookContactSynchronizer.
    QList<std::shared_ptr<RvPerson>> loadOutlookContacts() override;
    QMap<QString, std::shared_ptr<RvPerson>> loadOutlookContactsMap() override;
    void saveContact(RvPerson& person) override;

    // The current user's address in display form: an Exchange directory name becomes its
    // last common name with the organisation in brackets.
    static QString getOutlookUser();
    static QString displayUser(const QString& address);

    // Tests: a fresh pool making its connections with `factory`.
    static void resetForTesting(ConnectionFactory factory = {});

private:
    explicit OutlookServicePool(ConnectionFactory factory);

    QList<RvOutlookFolder> getAllFolders(const std::shared_ptr<OutlookProfileFolder>& defaultFolder,
                                         const QString& profile, const std::shared_ptr<Outlook>& outlook,
                                         ItemType itemType) const;
    void getSubFolders(const std::shared_ptr<OutlookProfileFolder>& folder, QList<RvOutlookFolder>& list,
                       const QString& profile, ItemType itemType) const;
    QList<QString> loadAdditionalDataFiles(const std::shared_ptr<OutlookProfileFolder>& defaultFolder) const;
    static QList<RvOutlookDataFile> toDataFiles(const QList<RvOutlookFolder>& folders);

    mutable std::mutex mutex_;
    ConnectionFactory factory_;
    std::shared_ptr<Outlook> outlookApplication_;
    int connectionsOpen_ = 0;
    bool writing_ = false;
    bool initialLogged_ = false;
};

} // namespace brelvo
