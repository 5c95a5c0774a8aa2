#pragma once
// The rows of a port's state that the device page and the node page share:
// its parameters (speed and type), its status and its traffic rates, in the
// wide-table row format.
#include <string>

class CDbItem;

// "Parameters", "Status" and "Statistics". bLive: the port is managed and
// its device active, so that its own up or down state is shown; otherwise
// the status reads "unmanaged". An unknown speed and a down port give their
// value cell a colspan of 3.
void AppendPortStateRows(std::string& strPage, const CDbItem& port, bool bLive);
