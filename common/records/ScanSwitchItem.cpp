/*
 * Defines the descriptor linking CScanSwitchItem's name, factory function and base.
 */
#include "common/records/ScanSwitchItem.h"

const CRuntimeClass CScanSwitchItem::classCScanSwitchItem {"CScanSwitchItem", 1, &CScanSwitchItem::CreateObject,
                                                           &CObject::classCObject};
