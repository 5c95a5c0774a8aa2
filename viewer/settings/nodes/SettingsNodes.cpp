/*
 * Describes the nodes area purely as data: two sections of check box rows, each row tied to a
 * field of the document by a pointer to member. The constructor passes this description to the
 * base panel and does nothing else, so changing the area means changing the table.
 */
#include "viewer/settings/nodes/SettingsNodes.h"

#include "common/settings/ZandrelDoc.h"

// Values are matched by position, so a new row must keep the order. The third value of a row is 0
// exactly where the label does not end in "...". The two scanning rows go on after the document
// field with a second control number, a unit text and a closing number; the discovery rows stop at
// the field.
CSettingsNodes::CSettingsNodes(const SettingsContext& context, QWidget* pParent)
    : CSettingsAreaPanel(
        context,
        {SettingsArea::Nodes,
         "Nodes Settings",
         {{"Scanning Options",
           "Use the check boxes to setup the preferred Zandrel nodes scanning that best suites your needs.",
           {{1001, "Enable automatic scanning of new nodes every:", 0, &CZandrelDoc::m_nNodesScanMinutes, 1035,
             "minutes.", 1},
            {1002, "Enable auto-remove nodes that were inactive for:", 0, &CZandrelDoc::m_nNodesKeepDays, 1036, "days.",
             10}}},
          {"Discovery Options",
           "Use the check boxes below to setup the preferred Zandrel nodes discovery options.",
           {{1004, "Enable nodes discovery from local default gateway (recommended).", 0,
             &CZandrelDoc::m_bNodesFromGateway},
            {1014, "Enable nodes discovery from local direct networks...", 1262,
             &CZandrelDoc::m_bNodesFromLocalNetworks},
            {1144, "Enable nodes discovery from remote routers...", 1263, &CZandrelDoc::m_bNodesFromRouters},
            {1143, "Enable nodes discovery from dhcp servers...", 1286, &CZandrelDoc::m_bNodesFromDhcp},
            {1182, "Enable nodes discovery from remote files...", 1181, &CZandrelDoc::m_bNodesFromFiles},
            {1015, "Enable nodes unmanage list...", 1282, &CZandrelDoc::m_bNodesUnmanageList},
            {1016, "Enable nodes exclude list...", 1180, &CZandrelDoc::m_bNodesExcludeList}}}}},
        pParent)
{
}
