#pragma once
// The one way scanners hand over the nodes they learn: a MAC with an address
// (ReportNode) or a MAC on a device port (ReportNodeLocation). Both keep,
// refresh, move or mark the node through the worker's locked update
// operations, by the node exclude lists of the settings given.
#include <cstdint>
#include <string>

class CZandrelDoc;
class IScanHost;

// A MAC (any case; kept only when it has 12 characters and is neither all
// zeros nor all ones) learnt with an address.
void ReportNode(IScanHost& host, const CZandrelDoc& doc, std::string strMac, const std::string& strIp);

// A MAC learnt on port strInterface (an ifIndex) of device strDevice (its
// key), where the same walk learnt nMacsOnPort MACs on that port. Across
// devices a node settles on the port with the fewest MACs behind it; on the
// device that holds it, it follows the latest report.
void ReportNodeLocation(IScanHost& host, const CZandrelDoc& doc, const std::string& strDevice, std::string strMac,
                        const std::string& strInterface, int64_t nMacsOnPort);
