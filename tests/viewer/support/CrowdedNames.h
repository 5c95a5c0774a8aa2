#pragma once
// The switches of the crowded map the labels tests draw, under one router
// "core-rtr.corp.example.com": long dotted names, two "<private>" ones and
// a 48-port switch (the second). The in-process labels test and the
// fixture tool's network build the same map from them.
namespace crowded_map {

inline constexpr const char* kSwitchNames[] = {"lab-sw.corp.example.com",
                                               "big48-station",
                                               "sw1.kst1.se.as203038.net",
                                               "<private>",
                                               "edge-west",
                                               "edge-east",
                                               "floor2-sw",
                                               "floor3-sw",
                                               "printer-sw",
                                               "<private>",
                                               "dc-agg-01.corp.example.com",
                                               "wifi-ctl"};

} // namespace crowded_map
