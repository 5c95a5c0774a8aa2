#pragma once
// The details panel of a summary page: its links route commands, each link
// enabled by the user's rights.
#include "viewer/widgets/summarykit/SummaryPanel.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

class CCommandRouter;
class CLinkLabel;

class CSummaryDetailsPanel : public CSummaryPanel {
protected:
    // fnPermissions: the tokens the server's users list grants the user.
    CSummaryDetailsPanel(const CDataHub& hub, CCommandRouter& router, std::function<std::string()> fnPermissions,
                         Face face, QWidget* pParent);

    // Enables each link whose right the user holds (every one while the
    // server has no users list, also after a list that restricted this
    // user was emptied), greys the others; returns how many are enabled.
    int EnableLinksByRights(std::initializer_list<std::pair<CLinkLabel*, unsigned>> links) const;

    CCommandRouter& m_router;

private:
    std::function<std::string()> m_fnPermissions;
};
