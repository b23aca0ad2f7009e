/*
 * Gives the system registry behind the Registry interface. On Windows each call returns a fresh
 * object working on the current user's hive through the wide-character registry calls; elsewhere
 * it returns nullptr, which callers must check.
 */
#include "core/util/Registry.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace brelvo {

#ifdef _WIN32
namespace {

std::wstring wide(const QString& s) { return s.toStdWString(); }

class WindowsRegistry : public Registry {
public:
    bool valueExists(const QString& key, const QString& name) override {
        // Any value type counts as present here, while value reads only string values.
        return RegGetValueW(HKEY_CURRENT_USER, wide(key).c_str(), wide(name).c_str(), RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }
    QString value(const QString& key, const QString& name) override {
        DWORD size = 0;
        // The first call only asks for the size in bytes, terminator included; the second fills a
        // buffer of that size.
        if (RegGetValueW(HKEY_CURRENT_USER, wide(key).c_str(), wide(name).c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS) return QString();
        std::wstring data(size / sizeof(wchar_t), L'\0');
        if (RegGetValueW(HKEY_CURRENT_USER, wide(key).c_str(), wide(name).c_str(), RRF_RT_REG_SZ, nullptr, data.data(), &size) != ERROR_SUCCESS) return QString();
        // Reading through c_str stops at the first null character.
        return QString::fromWCharArray(data.c_str());
    }
    void setValue(const QString& key, const QString& name, const QString& data) override {
        const std::wstring d = wide(data);
        // The size passed counts the terminating null, which REG_SZ data carries.
        const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, wide(key).c_str(), wide(name).c_str(), REG_SZ, d.c_str(),
                                               static_cast<DWORD>((d.size() + 1) * sizeof(wchar_t)));
        if (status != ERROR_SUCCESS) throw std::runtime_error("Unable to write the registry value");
    }
    void deleteValue(const QString& key, const QString& name) override {
        const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, wide(key).c_str(), wide(name).c_str());
        // A value or key that is already gone counts as deleted.
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) throw std::runtime_error("Unable to delete the registry value");
    }
};

} // namespace

std::shared_ptr<Registry> Registry::system() { return std::make_shared<WindowsRegistry>(); }
#else
std::shared_ptr<Registry> Registry::system() { return nullptr; }
#endif

} // namespace brelvo
