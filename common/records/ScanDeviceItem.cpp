/*
 * Builds the class descriptor that ties CScanDeviceItem's name to its factory.
 */
#include "common/records/ScanDeviceItem.h"

const CRuntimeClass CScanDeviceItem::classCScanDeviceItem {"CScanDeviceItem", 1, &CScanDeviceItem::CreateObject,
                                                           &CObject::classCObject};
