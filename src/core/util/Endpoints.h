#pragma once

#include <QString>

namespace brelvo {

// Every outside base address the program talks to, by name. Each has a built-in
// default; an installation setting "endpoint.<name>" or the environment variable
// BRELVO_ENDPOINT_<NAME> (upper case, dots as underscores) overrides it, so tests and
// private installations can point the program elsewhere (127.0.0.1 in tests).
class Endpoints {
public:
    // The address for `name`; an empty text for an unknown name.
    static QString get(const QString& name);
    static void setForTesting(const QString& name, const QString& value);
    static void resetForTesting();
};

} // namespace brelvo
