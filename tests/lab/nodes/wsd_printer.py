#!/usr/bin/env python3
"""A print device as WS-Discovery shows it: joins 239.255.255.250:3702 on the
given address and answers every Probe with a ProbeMatches that lists
wprt:PrintDeviceType, sent back to the prober.

    wsd_printer.py ADDRESS
"""
import re
import socket
import struct
import sys
import uuid

GROUP = "239.255.255.250"
PORT = 3702

MATCHES = """<?xml version="1.0" encoding="utf-8"?>
<soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope"
 xmlns:wsa="http://schemas.xmlsoap.org/ws/2004/08/addressing"
 xmlns:wsd="http://schemas.xmlsoap.org/ws/2005/04/discovery"
 xmlns:wsdp="http://schemas.xmlsoap.org/ws/2006/02/devprof"
 xmlns:wprt="http://schemas.microsoft.com/windows/2006/08/wdp/print">
<soap:Header>
<wsa:To>http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous</wsa:To>
<wsa:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches</wsa:Action>
<wsa:MessageID>urn:uuid:{reply}</wsa:MessageID>
<wsa:RelatesTo>{relates}</wsa:RelatesTo>
<wsd:AppSequence InstanceId="1" MessageNumber="{number}"/>
</soap:Header>
<soap:Body><wsd:ProbeMatches><wsd:ProbeMatch>
<wsa:EndpointReference><wsa:Address>urn:uuid:{device}</wsa:Address></wsa:EndpointReference>
<wsd:Types>wsdp:Device wprt:PrintDeviceType</wsd:Types>
<wsd:XAddrs>http://{address}:5357/{device}</wsd:XAddrs>
<wsd:MetadataVersion>1</wsd:MetadataVersion>
</wsd:ProbeMatch></wsd:ProbeMatches></soap:Body></soap:Envelope>"""


def main():
    address = sys.argv[1]
    device = str(uuid.uuid4())
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("", PORT))
    s.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP,
                 struct.pack("4s4s", socket.inet_aton(GROUP), socket.inet_aton(address)))
    out = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    out.bind((address, 0))
    number = 0
    while True:
        data, sender = s.recvfrom(65535)
        text = data.decode("utf-8", "replace")
        if "/discovery/Probe<" not in text:
            continue
        m = re.search(r"MessageID>\s*([^<\s]+)\s*<", text)
        if not m:
            continue
        number += 1
        reply = MATCHES.format(reply=uuid.uuid4(), relates=m.group(1), number=number,
                               device=device, address=address)
        out.sendto(reply.encode(), sender)
        print("answered", sender[0], m.group(1), flush=True)


if __name__ == "__main__":
    main()
