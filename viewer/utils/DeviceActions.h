#pragma once
// The device actions of the report and information windows: the device's
// web page in the desktop's browser, and a telnet session in a terminal.
// Both take only a dotted IPv4 address and start nothing through a shell.
#include <QUrl>

#include <string_view>

// "http://<address>/"; an empty URL when the address does not pass.
QUrl DeviceWebUrl(std::string_view strAddress);

// False when the address does not pass or nothing could be started.
bool OpenDeviceWeb(std::string_view strAddress);
// Telnet runs in the terminal the viewer's settings file names under
// "Views/Terminal" (the program and the options before the command, split
// as a command line with double quotes, never given to a shell), else in
// the default one.
bool StartTelnet(std::string_view strAddress);
