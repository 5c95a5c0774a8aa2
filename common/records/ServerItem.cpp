/*
 * Defines CServerItem's class descriptor, naming its factory and its base.
 */
#include "common/records/ServerItem.h"

const CRuntimeClass CServerItem::classCServerItem {"CServerItem", 1, &CServerItem::CreateObject,
                                                   &CObject::classCObject};
