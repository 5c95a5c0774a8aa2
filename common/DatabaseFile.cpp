/*
 * Runs the maps through the archive in one fixed order, whichever its direction, with the optional
 * routes last.
 */
#include "common/DatabaseFile.h"

void CDatabaseFile::Serialize(CArchive& ar, bool bRoutes) {
  m_mapDevices.Serialize(ar);
  m_mapPorts.Serialize(ar);
  m_mapNodes.Serialize(ar);
  if (bRoutes)
    m_mapRoutes.Serialize(ar);
}
