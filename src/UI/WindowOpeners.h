#pragma once

namespace brelvo {

// Connects the shell to the windows it opens: the connector wizards behind the wizard
// launcher, the connector editor's source table, the Facebook set-up of the status
// strip, the proxy dialog of the first run, the Hub address check of the account page
// and the calendar manager's Hub access (unlinking, permissions page). The program calls install once before the application controller is built;
// window tests call it to walk the same roads.
class WindowOpeners {
public:
    static void install();
    static void resetForTesting();
};

} // namespace brelvo
