#include "viewer/resources/ViewerResources.h"

#include <QtCore/QtGlobal>
#include <QDir>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitResourcesOnce()
{
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(chartscripts);
}

void InitViewerResources()
{
    static const bool bDone = (InitResourcesOnce(), true);
    (void)bDone;
}
