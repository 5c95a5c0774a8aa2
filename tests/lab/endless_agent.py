#!/usr/bin/python3
"""A lying SNMPv1 agent for the lab, in one of four kinds.

"interfaces" (the default): a switch (bridge address 02:00:5E:00:53:77) that
reports 2,147,483,647 interfaces and whose interface table has no end: the
next row after row N is row N + 1, for every column walked, and every row
has an ifInBroadcastPkts.

"fdb": a switch (bridge address 02:00:5E:00:53:78, four interfaces and
bridge ports, a sysObjectID whose make reads one bridge table per VLAN) whose
ports are in VLANs 10, 20, 30 and 40, and whose VLAN-aware forwarding table
(dot1qTpFdbTable) has no end under any community: every walk of it goes on
from the last address it ever gave, so each walk, and each scan, brings
addresses never seen before (02:xx:xx:xx:xx:xx, learnt, on ports 1 to 4).
Under a community that begins with "rowsN" ("rows200", "rows200@10") each
walk of that table ends after N rows, still with addresses never given.
Every walk of that table that starts is one line of its output:
"walk from N" (N: the number of its first row).

"dot1d": the same switch under bridge address 02:00:5E:00:53:79 and a make
that keeps one bridge table for all VLANs, whose standard forwarding table
(dot1dTpFdbTable) has no end in its place, in the same way.

"arp": a router (ipForwarding 1, no interface table) whose ARP table
(ipNetToMediaTable) has no end in the same way: row n is the address n
(four bytes) on interface 1 with the MAC 06:b1:b2:b3:b4:b5 (b1..b5: n),
none of them a MAC of the switches'.

Its system group, ifNumber and bridge address answer GETs; a GETNEXT past
what it serves, or a GET of anything else, gets noSuchName.

Messages are read and written with a few lines of BER of its own, so that a
walk of a hundred thousand rows takes seconds of the agent's time, not
minutes. Usage: endless_agent.py ADDRESS [interfaces|fdb|dot1d|arp]"""
import re
import socket
import sys

IF_ENTRY = (1, 3, 6, 1, 2, 1, 2, 2, 1)
IF_X_ENTRY = (1, 3, 6, 1, 2, 1, 31, 1, 1, 1)
# The columns of a row, by table: column -> (tag, value of row n).
ROW_COLUMNS = {
    IF_ENTRY: {
        1: (0x02, lambda n: n),                     # ifIndex
        2: (0x04, lambda n: b'port %d' % n),        # ifDescr
        3: (0x02, lambda n: 6),                     # ifType
        5: (0x42, lambda n: 100000000),             # ifSpeed
        6: (0x04, lambda n: bytes([2, 0, 0x5e, (n >> 16) & 255, (n >> 8) & 255, n & 255])),
        7: (0x02, lambda n: 1),                     # ifAdminStatus
        8: (0x02, lambda n: 1),                     # ifOperStatus
        9: (0x43, lambda n: 0),                     # ifLastChange
        10: (0x41, lambda n: n),                    # ifInOctets
        14: (0x41, lambda n: 0),                    # ifInErrors
        16: (0x41, lambda n: n),                    # ifOutOctets
    },
    IF_X_ENTRY: {3: (0x41, lambda n: 0)},           # ifInBroadcastPkts
}
SCALARS = sorted({
    (1, 3, 6, 1, 2, 1, 1, 1, 0): (0x04, b'endless switch'),
    (1, 3, 6, 1, 2, 1, 1, 2, 0): (0x06, (1, 3, 6, 1, 4, 1, 8072, 3, 2, 10)),
    (1, 3, 6, 1, 2, 1, 1, 3, 0): (0x43, 4200),
    (1, 3, 6, 1, 2, 1, 1, 4, 0): (0x04, b'lab'),
    (1, 3, 6, 1, 2, 1, 1, 5, 0): (0x04, b'endless'),
    (1, 3, 6, 1, 2, 1, 1, 6, 0): (0x04, b'lab'),
    (1, 3, 6, 1, 2, 1, 2, 1, 0): (0x02, 2147483647),                      # ifNumber
    (1, 3, 6, 1, 2, 1, 17, 1, 1, 0): (0x04, bytes([2, 0, 0x5e, 0, 0x53, 0x77])),  # dot1dBaseBridgeAddress
}.items())
LAST_ROW = 4294967295  # the largest arc

# The "fdb" kind: a finite interface table and bridge port table, the ports'
# VLANs, and the VLAN-aware forwarding table without end.
FDB_IF_ROWS = 4
FDB_ROW_COLUMNS = {
    IF_ENTRY: {
        1: (0x02, lambda n: n),                     # ifIndex
        2: (0x04, lambda n: b'port %d' % n),        # ifDescr
        3: (0x02, lambda n: 6),                     # ifType
        5: (0x42, lambda n: 100000000),             # ifSpeed
        6: (0x04, lambda n: bytes([2, 0, 0x5e, 0, 0x54, n])),
        7: (0x02, lambda n: 1),                     # ifAdminStatus
        8: (0x02, lambda n: 1),                     # ifOperStatus
        9: (0x43, lambda n: 0),                     # ifLastChange
        10: (0x41, lambda n: n),                    # ifInOctets
        14: (0x41, lambda n: 0),                    # ifInErrors
        16: (0x41, lambda n: n),                    # ifOutOctets
    },
    IF_X_ENTRY: {3: (0x41, lambda n: 0)},           # ifInBroadcastPkts
    (1, 3, 6, 1, 2, 1, 17, 1, 4, 1): {               # dot1dBasePortEntry
        1: (0x02, lambda n: n),                     # dot1dBasePort
        2: (0x02, lambda n: n),                     # dot1dBasePortIfIndex
    },
    (1, 3, 6, 1, 4, 1, 9, 9, 68, 1, 2, 2, 1): {      # the VLAN of each port
        2: (0x02, lambda n: 10 * n),
    },
}
FDB_SCALARS = sorted({
    (1, 3, 6, 1, 2, 1, 1, 1, 0): (0x04, b'endless forwarding table'),
    (1, 3, 6, 1, 2, 1, 1, 2, 0): (0x06, (1, 3, 6, 1, 4, 1, 9, 1, 1208)),
    (1, 3, 6, 1, 2, 1, 1, 3, 0): (0x43, 4200),
    (1, 3, 6, 1, 2, 1, 1, 4, 0): (0x04, b'lab'),
    (1, 3, 6, 1, 2, 1, 1, 5, 0): (0x04, b'endless-fdb'),
    (1, 3, 6, 1, 2, 1, 1, 6, 0): (0x04, b'lab'),
    (1, 3, 6, 1, 2, 1, 2, 1, 0): (0x02, FDB_IF_ROWS),                     # ifNumber
    (1, 3, 6, 1, 2, 1, 17, 1, 1, 0): (0x04, bytes([2, 0, 0x5e, 0, 0x53, 0x78])),  # dot1dBaseBridgeAddress
}.items())
# "dot1d": the "fdb" switch under another bridge address and a make that
# keeps one bridge table for all VLANs.
DOT1D_SCALARS = sorted({
    **dict(FDB_SCALARS),
    (1, 3, 6, 1, 2, 1, 1, 1, 0): (0x04, b'endless standard forwarding table'),
    (1, 3, 6, 1, 2, 1, 1, 2, 0): (0x06, (1, 3, 6, 1, 4, 1, 8072, 3, 2, 10)),
    (1, 3, 6, 1, 2, 1, 1, 5, 0): (0x04, b'endless-dot1d'),
    (1, 3, 6, 1, 2, 1, 17, 1, 1, 0): (0x04, bytes([2, 0, 0x5e, 0, 0x53, 0x79])),  # dot1dBaseBridgeAddress
}.items())
# "arp": a router (ipForwarding 1) with no interface table.
ARP_SCALARS = sorted({
    (1, 3, 6, 1, 2, 1, 1, 1, 0): (0x04, b'endless ARP table'),
    (1, 3, 6, 1, 2, 1, 1, 2, 0): (0x06, (1, 3, 6, 1, 4, 1, 8072, 3, 2, 10)),
    (1, 3, 6, 1, 2, 1, 1, 3, 0): (0x43, 4200),
    (1, 3, 6, 1, 2, 1, 1, 5, 0): (0x04, b'endless-arp'),
    (1, 3, 6, 1, 2, 1, 4, 1, 0): (0x02, 1),                               # ipForwarding
}.items())
# The tables without end, by kind. Row n of each: the address
# 02:b1:b2:b3:b4:b5 (b1..b5 the number n), learnt on port n % 4 + 1, or
# for the router's ARP table the address n (four bytes) on interface 1 with
# the MAC 06:b1:b2:b3:b4:b5.
def fdb_mac(n):
    return bytes([2]) + n.to_bytes(5, 'big')


def bytes_row(index, first, k):
    """The row number of an index that ends in k bytes after the arcs first."""
    if len(index) != len(first) + k or tuple(index[:len(first)]) != first or any(a > 255 for a in index[len(first):]):
        return None
    return int.from_bytes(bytes(index[len(first):]), 'big')


class EndlessTable:
    def __init__(self, entry, columns, index, first, k, cell, last):
        self.entry, self.columns, self.cell, self.last = entry, columns, cell, last
        self.index = index                          # row n -> its index arcs
        self.first, self.k = first, k               # the index: the arcs first, then n in k bytes


def fdb_cell(column, n):
    if column == 1:
        return (0x04, fdb_mac(n))
    if column == 2:
        return (0x02, n % 4 + 1)
    return (0x02, 3)                                # learnt


def arp_cell(column, n):
    return {1: (0x02, 1), 2: (0x04, bytes([6]) + n.to_bytes(5, 'big')), 3: (0x40, n.to_bytes(4, 'big')), 4: (0x02, 3)}[column]


TABLES = {
    # dot1qTpFdbEntry: address, port, status; index: filtering database 1
    # and the address.
    'fdb': EndlessTable((1, 3, 6, 1, 2, 1, 17, 7, 1, 2, 2, 1), (1, 2, 3),
                        lambda n: (1,) + tuple(fdb_mac(n)), (1, 2), 5, fdb_cell, (1 << 40) - 1),
    # dot1dTpFdbEntry: address, port, status; index: the address.
    'dot1d': EndlessTable((1, 3, 6, 1, 2, 1, 17, 4, 3, 1), (1, 2, 3),
                          lambda n: tuple(fdb_mac(n)), (2,), 5, fdb_cell, (1 << 40) - 1),
    # ipNetToMediaEntry: interface, physical address, network address,
    # type (dynamic); index: interface 1 and the network address.
    'arp': EndlessTable((1, 3, 6, 1, 2, 1, 4, 22, 1), (1, 2, 3, 4),
                        lambda n: (1,) + tuple(n.to_bytes(4, 'big')), (1,), 4, arp_cell, (1 << 32) - 1),
}
TABLE = None  # the kind's table without end, if any
fdb_next = 1  # the first row never given yet
step_start = 1  # the first row of a walk that starts in the step being answered
walk_rows = 0  # the rows of each walk under the community being answered; 0: no end


def fdb_oid(column, n):
    return TABLE.entry + (column,) + TABLE.index(n)


def fdb_next_of(oid):
    """The next row of the table without end after oid: (identifier,
    (tag, value)), the number of the row, or None when oid is not in the
    table's columns or its walk ends."""
    k = len(TABLE.entry)
    if oid[:k] != TABLE.entry or len(oid) <= k or oid[k] not in TABLE.columns:
        return None
    n = bytes_row(oid[k + 1:], TABLE.first, TABLE.k) if len(oid) > k + 1 else None
    if n is not None and walk_rows and n % walk_rows == 0:
        return None                                 # the last row of its walk
    n = step_start if n is None else n + 1
    if n > TABLE.last:
        return None
    return fdb_oid(oid[k], n), TABLE.cell(oid[k], n), n


def read_tlv(data, i):
    tag = data[i]
    n = data[i + 1]
    i += 2
    if n & 0x80:
        k = n & 0x7f
        n = int.from_bytes(data[i:i + k], 'big')
        i += k
    return tag, i, i + n


def read_int(data, start, end):
    return int.from_bytes(data[start:end], 'big', signed=True)


def read_oid(data, start, end):
    arcs, v = [], 0
    for b in data[start:end]:
        v = (v << 7) | (b & 0x7f)
        if not b & 0x80:
            arcs.append(v)
            v = 0
    first = arcs[0]
    return tuple([min(first // 40, 2), first - 40 * min(first // 40, 2)] + arcs[1:])


def enc_len(n):
    if n < 0x80:
        return bytes([n])
    b = n.to_bytes((n.bit_length() + 7) // 8, 'big')
    return bytes([0x80 | len(b)]) + b


def tlv(tag, body):
    return bytes([tag]) + enc_len(len(body)) + body


def enc_int(tag, v):
    return tlv(tag, v.to_bytes(max(1, (v.bit_length() + 8) // 8), 'big', signed=True))


def enc_oid(arcs):
    out = bytearray()
    for a in [arcs[0] * 40 + arcs[1]] + list(arcs[2:]):
        chunk = [a & 0x7f]
        a >>= 7
        while a:
            chunk.append(0x80 | (a & 0x7f))
            a >>= 7
        out += bytes(reversed(chunk))
    return tlv(0x06, bytes(out))


def enc_value(tag, value):
    if tag == 0x04:
        return tlv(0x04, value)
    if tag == 0x06:
        return enc_oid(value)
    if tag == 0x40:
        return tlv(0x40, value)
    return enc_int(tag, value)


def row_value(oid):
    """The value of oid when it is a cell of a served row."""
    for entry, columns in ROW_COLUMNS.items():
        k = len(entry)
        if oid[:k] == entry and len(oid) == k + 2 and oid[k] in columns and 1 <= oid[k + 1] <= LAST_ROW:
            return columns[oid[k]]
    return None


def next_of(oid):
    """The served identifier after oid and its (tag, value), or None."""
    global fdb_next
    if TABLE:
        got = fdb_next_of(oid)
        if got:
            fdb_next = max(fdb_next, got[2] + 1)
            return got[:2]
    for entry, columns in sorted(ROW_COLUMNS.items()):
        k = len(entry)
        if oid[:k] == entry and len(oid) > k and oid[k] in columns:
            row = oid[k + 1] + 1 if len(oid) > k + 1 else 1
            if row <= LAST_ROW:
                tag, f = columns[oid[k]]
                return entry + (oid[k], row), (tag, f(row))
    candidates = [(s, tv) for s, tv in SCALARS if s > oid]
    for entry, columns in ROW_COLUMNS.items():
        for c in sorted(columns):
            first = entry + (c, 1)
            if first > oid:
                tag, f = columns[c]
                candidates.append((first, (tag, f(1))))
    if TABLE:
        for c in TABLE.columns:
            if TABLE.entry + (c,) > oid:
                candidates.append((fdb_oid(c, step_start), TABLE.cell(c, step_start)))
    return min(candidates) if candidates else None


def answer(data):
    _, i, _ = read_tlv(data, 0)                     # message
    _, s, e = read_tlv(data, i)                     # version
    if read_int(data, s, e) != 0:
        return None
    _, s, e = read_tlv(data, e)                     # community
    community = data[s:e]
    pdu_tag, i, _ = read_tlv(data, e)
    if pdu_tag not in (0xA0, 0xA1):
        return None
    _, s, e = read_tlv(data, i)
    reqid = read_int(data, s, e)
    _, s, e = read_tlv(data, e)                     # error status
    _, s, e = read_tlv(data, e)                     # error index
    _, i, end = read_tlv(data, e)                   # bindings
    asked = []
    while i < end:
        _, bs, be = read_tlv(data, i)
        _, os_, oe = read_tlv(data, bs)
        asked.append(read_oid(data, os_, oe))
        i = be
    binds, error = [], 0
    global step_start, walk_rows
    m = re.match(rb'rows([0-9]+)', community)
    walk_rows = int(m.group(1)) if m else 0
    # The columns of one step start a walk on one row; a walk of walk_rows
    # rows starts on a row after a multiple of it.
    step_start = fdb_next if not walk_rows else -(-(fdb_next - 1) // walk_rows) * walk_rows + 1
    for n, oid in enumerate(asked):
        if pdu_tag == 0xA0:
            found = dict(SCALARS).get(oid)
            if found is None:
                cell = row_value(oid)
                found = (cell[0], cell[1](oid[-1])) if cell else None
            got = (oid, found) if found else None
        else:
            got = next_of(oid)
            if TABLE and oid == TABLE.entry + (2,):
                print('walk from %d' % step_start, flush=True)
        if got is None:
            error = error or n + 1
            binds.append(tlv(0x30, enc_oid(oid) + b'\x05\x00'))
        else:
            binds.append(tlv(0x30, enc_oid(got[0]) + enc_value(*got[1])))
    if error:
        binds = [tlv(0x30, enc_oid(oid) + b'\x05\x00') for oid in asked]
    pdu = tlv(0xA2, enc_int(0x02, reqid) + enc_int(0x02, 2 if error else 0) + enc_int(0x02, error)
              + tlv(0x30, b''.join(binds)))
    return tlv(0x30, enc_int(0x02, 0) + tlv(0x04, community) + pdu)


def serve(address):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((address, 161))
    while True:
        data, peer = sock.recvfrom(65535)
        try:
            out = answer(data)
        except (IndexError, ValueError):
            continue
        if out is not None:
            sock.sendto(out, peer)


KIND = sys.argv[2] if len(sys.argv) > 2 else 'interfaces'
if KIND in ('fdb', 'dot1d'):
    ROW_COLUMNS, SCALARS, LAST_ROW = FDB_ROW_COLUMNS, FDB_SCALARS, FDB_IF_ROWS
if KIND == 'dot1d':
    SCALARS = DOT1D_SCALARS
if KIND == 'arp':
    ROW_COLUMNS, SCALARS, LAST_ROW = {}, ARP_SCALARS, 0
TABLE = TABLES.get(KIND)

if __name__ == '__main__':
    serve(sys.argv[1])
