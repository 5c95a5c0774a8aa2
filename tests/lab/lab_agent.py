"""The receive loop of the lab's hand-written SNMPv1 agents: binds UDP 161
on the address, decodes each message and hands the request to answer(), which
returns the encoded response or None to stay silent. Undecodable datagrams
are dropped."""
import socket

from pyasn1.codec.ber import decoder
from pysnmp.proto import api

PROTO = api.protoModules[api.protoVersion1]


def serve(address, answer):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((address, 161))
    while True:
        data, peer = sock.recvfrom(65535)
        try:
            msg, _ = decoder.decode(data, asn1Spec=PROTO.Message())
        except Exception:
            continue
        out = answer(msg, PROTO.apiMessage.getPDU(msg))
        if out is not None:
            sock.sendto(out, peer)
