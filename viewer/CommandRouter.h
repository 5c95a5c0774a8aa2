#pragma once
// The one way a command runs: menus, toolbars, tabs, favourites, the tray
// and pages send a command id; the router checks the command's permission
// token once and calls the handler registered for the id.
//
// The check only spares the user a request the service would refuse; the
// service decides for itself on every request it gets.
#include <functional>
#include <unordered_map>

class CCommandRouter {
public:
    // Whether the current user holds a permission token (a string id).
    using PermissionCheck = std::function<bool(unsigned nToken)>;
    using Handler = std::function<void()>;

    enum class Result {
        Done,      // the handler ran
        Refused,   // the user lacks the command's token
        Unhandled, // no handler for the id
    };

    explicit CCommandRouter(PermissionCheck fnPermitted);

    // One handler per id; a later registration replaces the earlier one.
    void Register(unsigned nCommand, Handler fnHandler);
    Result Route(unsigned nCommand);
    // False when the command is guarded and the user lacks its token (for
    // greying menu items and buttons).
    bool IsAllowed(unsigned nCommand) const;

    // The token that guards a command, 0 for an unguarded one.
    static unsigned TokenOf(unsigned nCommand);

private:
    PermissionCheck m_fnPermitted;
    std::unordered_map<unsigned, Handler> m_handlers;
};
