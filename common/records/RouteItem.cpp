/*
 * Sets up CRouteItem's class descriptor with its factory function and base class.
 */
#include "common/records/RouteItem.h"

const CRuntimeClass CRouteItem::classCRouteItem {"CRouteItem", 1, &CRouteItem::CreateObject, &CObject::classCObject};
