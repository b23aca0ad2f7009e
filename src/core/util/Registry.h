#pragma once

#include <QString>
#include <memory>

namespace brelvo {

// The per-user part of the Windows registry (HKEY_CURRENT_USER), as far as the program
// uses it: string values under a key. Tests and other systems use the in-memory one.
class Registry {
public:
    virtual ~Registry() = default;
    // Throw std::runtime_error when the registry cannot be reached.
    virtual bool valueExists(const QString& key, const QString& name) = 0;
    virtual QString value(const QString& key, const QString& name) = 0;
    virtual void setValue(const QString& key, const QString& name, const QString& data) = 0;
    virtual void deleteValue(const QString& key, const QString& name) = 0;

    // The registry of this system: the real one on Windows, none elsewhere.
    static std::shared_ptr<Registry> system();
};

} // namespace brelvo
