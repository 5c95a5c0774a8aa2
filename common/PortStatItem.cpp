/*
 * Defines the class description that ties the name "CPortStatItem" to its factory and base class.
 */
#include "common/PortStatItem.h"

const CRuntimeClass CPortStatItem::classCPortStatItem{"CPortStatItem", 1, &CPortStatItem::CreateObject, &CObject::classCObject};
