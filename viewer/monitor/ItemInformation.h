#pragma once
// The information box's text about a selected device or node: the title and
// the labels bold, the values regular. Device and node texts are written as
// plain text with character formats, never read as markup.
#include "common/records/DbItem.h"

#include <string>
#include <vector>

class QTextEdit;

struct InfoPart {
    std::string strText;
    bool bBold;
};

// The shown row's texts: MAC, address, name (DNS name for nodes) and, for
// nodes, the port location.
std::vector<InfoPart> DeviceInformation(const CDbItem& device, const std::vector<std::string>& arrRow);
// strPortVlans: the VLANs of the node's port; empty without the port.
std::vector<InfoPart> NodeInformation(const CDbItem& node, const std::vector<std::string>& arrRow,
                                      const std::string& strPortVlans);

// "D:HH:MM:SS" of a system up time in hundredths of a second; "0:00:00:00"
// for an empty or unreadable one.
std::string FormatUptime(const std::string& strHundredths);

// Replaces the box's text with the parts (Tahoma 8 pt), from its top.
void WriteInformation(QTextEdit& box, const std::vector<InfoPart>& arrParts);
