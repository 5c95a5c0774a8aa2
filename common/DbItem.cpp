/*
 * Defines the class description that ties the name "CDbItem" to its factory and base class.
 */
#include "common/DbItem.h"

const CRuntimeClass CDbItem::classCDbItem{"CDbItem", 1, &CDbItem::CreateObject, &CObject::classCObject};
