#pragma once
// The port history page of the device details dialog: a click on one of a
// port's four rate cells shows the port's details and the history graph of
// that rate (receive or transmit utilisation, broadcasts or errors per
// second), newest sample at x 0. Every text from the records is
// HTML-escaped; the graph gets its labels and values only as script
// strings and numbers.
#include "viewer/core/hub/DataFileReads.h"

#include <string>
#include <string_view>

class CDbItem;
class CZandrelDoc;

// The page of the port. strCaption: the clicked column's header, which
// names the graph ("Rcv% - Max%", "Xmt% - Max%", "Brd/s - Max/s", "Err/s -
// Max/s"; any other leaves title, unit and colours empty). pPort null (the
// port left the hub): the page end alone. pHistory null: no graph (history
// pages are off).
std::string BuildPortHistoryPage(std::string_view strCaption, const CDbItem* pPort, std::string_view strName,
                                 std::string_view strAddress, const CZandrelDoc& settings, const PortHistory* pHistory);
