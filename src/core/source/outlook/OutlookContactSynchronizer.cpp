/*
 * Moves contacts between Outlook and the program's persons. load borrows a connection from the
 * pool, walks each configured contacts folder, converts every item and hands each person with its
 * folder to a callback; the two loaders differ only in how they collect. exportContact updates the
 * Outlook item named by the person's source, or creates one in the default contacts folder and
 * stores its new id. Connections from getZovadivion go back through closeZovadivion with the same
 * action.
 */
#include "core/source/outlook/OutlookContactSynchronizer.h"

#include "core/model/person/RvPerson.h"
#include "core/source/outlook/ComponentObjectModelException.h"
#include "core/source/outlook/OutlookContact.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "core/util/Platform.h"
#include "core/util/StringUtils.h"

#include <log4cxx/logger.h>
#include <stdexcept>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("OutlookContactSynchronizer");

} // namespace

template <typename Add>
void OutlookContactSynchronizer::load(const char* logLine, Add add) {
    LOG4CXX_DEBUG(logger, logLine);
    const auto pool = OutlookServicePool::getInstance();
    // When this fails the load ends with no connection taken and the caller gets an empty result.
    if (!pool->testZovadivion()) return;
    const std::shared_ptr<Outlook> outlook = pool->getZovadivion(DataAccessAction::LOAD);
    try {
        // A null connection is raised as a COM error so it ends the load the same way, logged and
        // swallowed.
        if (!outlook) throw ComponentObjectModelException("No connection to Outlook", 0x80004005u);
        for (const RvOutlookFolder& folder : pool->loadOutlookFolders(FolderType::CONTACTS)) {
            // getFolder raises for a folder that is gone, which also stops the remaining folders;
            // persons added before stay in the result.
            const auto outlookFolder = outlook->getFolder(folder.toOutlookFolderID());
            for (const auto& item : outlookFolder->getItems()) {
                // Items the transformation yields no person for are skipped.
                if (auto person = outlookContactTransformation.toZrnPerson(item, folder.getName())) {
                    add(person, folder);
                }
            }
        }
    } catch (const ComponentObjectModelException& e) {
        LOG4CXX_DEBUG(logger, "COM error has occured: " << e.what());
    }
    if (outlook || Platform::isWindows()) pool->closeZovadivion(outlook, DataAccessAction::LOAD);
}

QList<std::shared_ptr<RvPerson>> OutlookContactSynchronizer::loadOutlookContacts() {
    QList<std::shared_ptr<RvPerson>> result;
    load("Loading outlook contacts as a list", [&result](const std::shared_ptr<RvPerson>& person, const RvOutlookFolder& folder) {
        person->setRvOutlookFolder(std::make_shared<RvOutlookFolder>(folder));
        result.append(person);
    });
    return result;
}

QMap<QString, std::shared_ptr<RvPerson>> OutlookContactSynchronizer::loadOutlookContactsMap() {
    QMap<QString, std::shared_ptr<RvPerson>> result;
    load("Loading Outlook contacts", [&result](const std::shared_ptr<RvPerson>& person, const RvOutlookFolder& folder) {
        // Persons with a blank source are left out; a repeated key keeps the later person.
        const QString key = person->getOutlookSource().trimmed();
        if (key.isEmpty()) return;
        person->setRvOutlookFolder(std::make_shared<RvOutlookFolder>(folder));
        result.insert(key, person);
    });
    return result;
}

void OutlookContactSynchronizer::exportContact(RvPerson& person) {
    LOG4CXX_DEBUG(logger, "Save contacts to Outlook");
    const auto pool = OutlookServicePool::getInstance();
    const std::shared_ptr<Outlook> outlook = pool->getZovadivion(DataAccessAction::UPDATE);
    try {
        if (!outlook) throw std::runtime_error("Outlook is not available");
        // A non-empty source names an existing item to update; an empty one means the person has
        // no Outlook item yet.
        const QString source = StringUtils::addHTMLToString(person.getOutlookSource().trimmed());
        if (!source.isEmpty()) {
            const auto contact = std::dynamic_pointer_cast<OutlookContact>(outlook->getItem(OutlookItemID(source)));
            if (!contact) throw ComponentObjectModelException("The Outlook item is no contact", 0x80004005u);
            outlookContactTransformation.toOutlookContact(person, *contact);
            contact->save();
        } else {
            const auto folder = outlook->getDefaultFolder(FolderType::CONTACTS);
            const auto contact = folder->createContact();
            outlookContactTransformation.toOutlookContact(person, *contact);
            contact->save();
            // The new item's id is read after save and stored, so the next export updates this
            // item instead of creating another.
            person.setOutlookSource(contact->getItemId().toString());
        }
    } catch (const ComponentObjectModelException& e) {
        LOG4CXX_DEBUG(logger, "COM exception trying to synchronize contacts with Outlook: " << e.what());
        // Both handlers return the connection before rethrowing, so the caller still sees the
        // failure.
        if (outlook || Platform::isWindows()) pool->closeZovadivion(outlook, DataAccessAction::UPDATE);
        throw;
    } catch (...) {
        if (outlook || Platform::isWindows()) pool->closeZovadivion(outlook, DataAccessAction::UPDATE);
        throw;
    }
    pool->closeZovadivion(outlook, DataAccessAction::UPDATE);
    LOG4CXX_DEBUG(logger, "Finished saving contacts to Outlook");
}

} // namespace brelvo
