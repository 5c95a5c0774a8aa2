/*
 * Defines the alert's runtime class record with its name, creator and base.
 */
#include "common/AlertItem.h"

const CRuntimeClass CAlertItem::classCAlertItem{"CAlertItem", 1, &CAlertItem::CreateObject, &CObject::classCObject};
