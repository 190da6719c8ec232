#!/usr/bin/env python3
"""A stand-in for BlueZ on a private bus, for the machine host's tests.

Starts its own dbus-daemon, owns org.bluez on it and serves what BlueZ would:
an adapter, a heart-rate strap, a treadmill, a mouse, and (once discovery
starts) a bike, a rower and a cross trainer, with their GATT services and characteristics.
A device's GATT objects exist only while it is connected, and
ServicesResolved turns true once they do. Notifications are
PropertiesChanged on Value; control point writes are logged to --log (one
JSON object a line) and answered with an indication.

Prints "address BUS_ADDRESS" once ready; runs until stdin closes or SIGTERM.

  --drop-after-start S  the treadmill's link drops S s after its start op
  --down S              ... and it refuses to connect for S s; its counters
                        then start again from 0 (the belt keeps going)
  --hostile             the treadmill floods malformed notifications, and its
                        control point takes writes but never answers
  --no-adapter          BlueZ without an adapter
  --status-after-start S HEX
                        the treadmill stops itself S s after its start op and says
                        so on its status characteristic (HEX: 0201 stopped by the
                        user, 0202 paused, 03 the safety key)
  --start-distance M    the treadmill's distance counter starts at M metres
"""
import argparse
import json
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BLUEZ = 'org.bluez'
PROPS = 'org.freedesktop.DBus.Properties'
OM = 'org.freedesktop.DBus.ObjectManager'
ADAPTER = 'org.bluez.Adapter1'
DEVICE = 'org.bluez.Device1'
SERVICE = 'org.bluez.GattService1'
CHAR = 'org.bluez.GattCharacteristic1'

CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/><allow send_type="signal"/>
    <allow send_type="method_return"/><allow send_type="error"/>
    <allow receive_type="method_call"/><allow receive_type="signal"/>
    <allow receive_type="method_return"/><allow receive_type="error"/>
  </policy>
</busconfig>
"""


def uuid(n):
    return '%08x-0000-1000-8000-00805f9b34fb' % n


def byte_array(data):
    return dbus.Array([dbus.Byte(b) for b in data], signature='y')


class Log:
    def __init__(self, path):
        self.f = open(path, 'a', buffering=1) if path else None
        self.t0 = time.monotonic()

    def __call__(self, **entry):
        if self.f:
            entry['t'] = round(time.monotonic() - self.t0, 3)
            self.f.write(json.dumps(entry) + '\n')


class Obj(dbus.service.Object):
    """An object with properties on one interface."""

    def __init__(self, bluez, path, iface, props):
        self.bluez = bluez
        self.path = path
        self.iface = iface
        self.props = props
        dbus.service.Object.__init__(self, bluez.conn, path)

    def set(self, **changed):
        self.props.update(changed)
        self.PropertiesChanged(self.iface, dbus.Dictionary(changed, signature='sv'), dbus.Array([], signature='s'))

    @dbus.service.method(PROPS, in_signature='ss', out_signature='v')
    def Get(self, iface, name):
        return self.props[name]

    @dbus.service.method(PROPS, in_signature='s', out_signature='a{sv}')
    def GetAll(self, iface):
        return dbus.Dictionary(self.props, signature='sv') if iface == self.iface else {}

    @dbus.service.signal(PROPS, signature='sa{sv}as')
    def PropertiesChanged(self, iface, changed, invalidated):
        pass


class Characteristic(Obj):
    def __init__(self, bluez, device, path, service_path, number, flags, value=b''):
        self.device = device
        self.number = number
        Obj.__init__(self, bluez, path, CHAR, {
            'UUID': uuid(number), 'Service': dbus.ObjectPath(service_path),
            'Flags': dbus.Array(flags, signature='s'), 'Value': byte_array(value)})
        self.notifying = False

    def notify(self, data):
        if self.notifying:
            self.set(Value=byte_array(data))

    @dbus.service.method(CHAR, in_signature='a{sv}', out_signature='ay')
    def ReadValue(self, options):
        return self.props['Value']

    @dbus.service.method(CHAR, in_signature='aya{sv}')
    def WriteValue(self, value, options):
        data = bytes(value)
        self.bluez.log(event='write', device=self.device.address, uuid='%04x' % self.number, hex=data.hex(),
                       type=str(options.get('type', '')))
        self.device.machine.written(self, data)

    @dbus.service.method(CHAR, in_signature='', out_signature='', sender_keyword='sender')
    def StartNotify(self, sender=None):
        self.notifying = True
        self.bluez.log(event='notify', device=self.device.address, uuid='%04x' % self.number)
        self.bluez.watch(sender)

    @dbus.service.method(CHAR)
    def StopNotify(self):
        self.notifying = False


class Device(Obj):
    def __init__(self, bluez, index, address, name, services, service_data, machine):
        self.address = address
        self.index = index
        path = '/org/bluez/hci0/dev_' + address.replace(':', '_')
        props = {'Address': address, 'Name': name, 'Alias': name, 'Connected': False, 'ServicesResolved': False,
                 'Paired': False, 'UUIDs': dbus.Array([uuid(s) for s in services], signature='s')}
        if service_data is not None:
            props['ServiceData'] = dbus.Dictionary(
                {uuid(k): byte_array(v) for k, v in service_data.items()}, signature='sv')
        Obj.__init__(self, bluez, path, DEVICE, props)
        self.machine = machine
        machine.device = self
        self.gatt = []  # (object, interface) while connected
        self.chars = {}
        self.refuse_until = 0

    def tree(self):
        return {self.path: {DEVICE: self.props}}

    def add_gatt(self):
        for n, (service, chars) in enumerate(self.machine.services()):
            spath = '%s/service%04x' % (self.path, 0x10 * (n + 1))
            sobj = Obj(self.bluez, spath, SERVICE, {'UUID': uuid(service), 'Primary': True,
                                                   'Device': dbus.ObjectPath(self.path)})
            self.gatt.append(sobj)
            self.bluez.added(spath, {SERVICE: sobj.props})
            for m, (number, flags, value) in enumerate(chars):
                cpath = '%s/char%04x' % (spath, 0x10 * (n + 1) + m + 1)
                c = Characteristic(self.bluez, self, cpath, spath, number, flags, value)
                self.gatt.append(c)
                self.chars[number] = c
                self.bluez.added(cpath, {CHAR: c.props})
        self.set(ServicesResolved=True)

    def drop(self, refuse_seconds=0):
        self.refuse_until = time.monotonic() + refuse_seconds
        for o in reversed(self.gatt):
            self.bluez.removed(o.path, [o.iface])
            o.remove_from_connection()
        self.gatt = []
        self.chars = {}
        self.set(ServicesResolved=False)
        self.set(Connected=False)
        self.machine.dropped()

    @dbus.service.method(DEVICE)
    def Connect(self):
        if time.monotonic() < self.refuse_until:
            self.bluez.log(event='refused', device=self.address)
            raise dbus.exceptions.DBusException('le-connection-abort-by-local', name='org.bluez.Error.Failed')
        self.bluez.log(event='connect', device=self.address)
        if self.props['Connected']:
            return
        self.set(Connected=True)
        # As BlueZ: the GATT objects come a little after the connection.
        GLib.timeout_add(100, lambda: (self.add_gatt(), False)[1])

    @dbus.service.method(DEVICE)
    def Disconnect(self):
        self.bluez.log(event='disconnect', device=self.address)
        if self.props['Connected']:
            self.drop()


class Machine:
    """A fitness machine's behaviour behind its characteristics."""
    device = None

    def __init__(self, bluez):
        self.bluez = bluez
        self.control = False

    def services(self):
        return []

    def dropped(self):
        self.control = False

    def answer(self, op, result):
        self.device.chars[0x2AD9].notify(bytes([0x80, op, result]))

    def written(self, char, data):
        pass

    def tick(self):
        pass


class Strap(Machine):
    def services(self):
        return [(0x180D, [(0x2A37, ['notify'], b'')])]

    def tick(self):
        if self.device.chars:
            # 16-bit rate with one RR interval.
            self.device.chars[0x2A37].notify(bytes([0x11]) + struct.pack('<HH', 150, 410))


FTMS_CHARS = [(0x2ACC, ['read'], bytes(8)), (0x2AD9, ['write', 'indicate'], b''), (0x2ADA, ['notify'], b'')]


class Treadmill(Machine):
    def __init__(self, bluez, opts):
        Machine.__init__(self, bluez)
        self.opts = opts
        self.speed = 0.0
        self.distance = opts.start_distance
        self.seconds = 0
        self.started_at = None
        self.dropped_once = False
        self.status_sent = False

    def services(self):
        return [(0x1826, [(0x2ACD, ['notify'], b''),
                          (0x2AD4, ['read'], struct.pack('<HHH', 100, 2000, 10)),
                          (0x2AD5, ['read'], struct.pack('<hhH', 0, 150, 5))] + FTMS_CHARS)]

    def dropped(self):
        Machine.dropped(self)
        # The machine starts its counters again (the belt goes on).
        self.distance = 0.0
        self.seconds = 0

    def written(self, char, data):
        if char.number != 0x2AD9 or not data:
            return
        op = data[0]
        if op != 0x00 and not self.control and not self.opts.hostile:
            return self.answer(op, 0x05)
        if op == 0x00:
            self.control = True
        elif op == 0x07:
            self.speed = self.speed or 3.0
            if self.started_at is None:
                self.started_at = time.monotonic()
        elif op == 0x02 and len(data) == 3:
            self.speed = struct.unpack('<H', data[1:3])[0] / 100.0
        elif op == 0x08:
            self.speed = 0.0
        if not self.opts.hostile:  # a hostile one takes the write and never answers
            self.answer(op, 0x01)

    def tick(self):
        opts = self.opts
        if (opts.drop_after_start and self.started_at is not None and not self.dropped_once
                and time.monotonic() - self.started_at >= opts.drop_after_start and self.device.chars):
            self.dropped_once = True
            self.bluez.log(event='drop', device=self.device.address)
            self.device.drop(opts.down)
            return
        if not self.device.chars:
            return
        status = opts.status_after_start
        if (status and self.started_at is not None and not self.status_sent
                and time.monotonic() - self.started_at >= float(status[0])):
            self.status_sent = True
            self.speed = 0.0
            self.bluez.log(event='status', hex=status[1])
            self.device.chars[0x2ADA].notify(bytes.fromhex(status[1]))
        self.distance += self.speed / 3.6
        self.seconds += 1
        # Speed, total distance, inclination and ramp, elapsed time.
        flags = 0x0004 | 0x0008 | 0x0400
        d = int(self.distance)
        data = struct.pack('<HH', flags, int(round(self.speed * 100))) + bytes([d & 0xFF, d >> 8 & 0xFF, d >> 16])
        data += struct.pack('<hhH', 10, 0, self.seconds)
        self.device.chars[0x2ACD].notify(data)
        if opts.hostile:
            self.flood()

    def flood(self):
        chars = self.device.chars
        for i in range(300):
            if not chars:
                return
            n = i % 23
            chars[0x2ACD].notify(bytes([0xFF, 0x1F]) + bytes(n % 5))  # too short for every flag
            chars[0x2ACD].notify(struct.pack('<HH', 0, 500) + bytes(1 + n))  # too long
            chars[0x2AD9].notify(bytes(n % 4))  # not responses


class Bike(Machine):
    def __init__(self, bluez):
        Machine.__init__(self, bluez)
        self.resistance = 10  # of its 1 to 32
        self.distance = 0.0
        self.seconds = 0

    def services(self):
        return [(0x1826, [(0x2AD2, ['notify'], b''),
                          (0x2AD6, ['read'], struct.pack('<hhH', 10, 320, 10)),
                          (0x2AD8, ['read'], struct.pack('<hhH', 25, 800, 5))] + FTMS_CHARS)]

    def written(self, char, data):
        if char.number == 0x2AD9 and data:
            op = data[0]
            if op == 0x00:
                self.control = True
            if op == 0x04 and len(data) == 3 and self.control:
                self.resistance = struct.unpack('<h', data[1:3])[0] // 10
            self.answer(op, 0x01 if self.control else 0x05)

    def tick(self):
        if not self.device.chars:
            return
        self.distance += 18.0 / 3.6
        self.seconds += 1
        d = int(self.distance)
        # Speed, cadence, distance, resistance level, power, elapsed time.
        flags = 0x0004 | 0x0010 | 0x0020 | 0x0040 | 0x0800
        data = struct.pack('<HHH', flags, 1800, 160) + bytes([d & 0xFF, d >> 8 & 0xFF, d >> 16])
        data += struct.pack('<hhH', self.resistance, 150, self.seconds)
        self.device.chars[0x2AD2].notify(data)


class Manager(dbus.service.Object):
    def __init__(self, bluez):
        self.bluez = bluez
        dbus.service.Object.__init__(self, bluez.conn, '/')

    @dbus.service.method(OM, out_signature='a{oa{sa{sv}}}')
    def GetManagedObjects(self):
        return self.bluez.objects()

    @dbus.service.signal(OM, signature='oa{sa{sv}}')
    def InterfacesAdded(self, path, interfaces):
        pass

    @dbus.service.signal(OM, signature='oas')
    def InterfacesRemoved(self, path, interfaces):
        pass


class Adapter(Obj):
    def __init__(self, bluez):
        Obj.__init__(self, bluez, '/org/bluez/hci0', ADAPTER,
                     {'Address': '00:1A:7D:DA:71:13', 'Name': 'test', 'Powered': True, 'Discovering': False})

    @dbus.service.method(ADAPTER)
    def StartDiscovery(self):
        self.bluez.log(event='discovery', on=True)
        if not self.props['Discovering']:
            self.set(Discovering=True)
            GLib.timeout_add(300, lambda: (self.bluez.discovered(), False)[1])

    @dbus.service.method(ADAPTER)
    def StopDiscovery(self):
        self.bluez.log(event='discovery', on=False)
        self.set(Discovering=False)

    @dbus.service.method(ADAPTER, in_signature='a{sv}')
    def SetDiscoveryFilter(self, f):
        pass


class Bluez:
    def __init__(self, conn, opts):
        self.conn = conn
        self.opts = opts
        self.log = Log(opts.log)
        self.watched = set()
        self.manager = Manager(self)
        self.adapter = Adapter(self)
        # A strap listed before the first machine: "the first FTMS device" is not simply the first.
        self.devices = [
            Device(self, 0, 'AA:00:00:00:00:03', 'Pulse H3', [0x180D], None, Strap(self)),
            Device(self, 1, 'AA:00:00:00:00:01', 'Run Deck T1', [0x1826], {0x1826: [0x01, 0x01, 0x00]},
                   Treadmill(self, opts)),
            Device(self, 2, 'AA:00:00:00:00:04', 'Desk Mouse', [0x1812], None, Machine(self)),
        ]
        self.later = [
            # No service data: its type shows once its characteristics resolve.
            lambda: Device(self, 3, 'AA:00:00:00:00:02', 'Spin B2', [0x1826], None, Bike(self)),
            lambda: Device(self, 4, 'AA:00:00:00:00:05', 'Row R5', [0x1826], {0x1826: [0x01, 0x10, 0x00]},
                           Machine(self)),
            lambda: Device(self, 5, 'AA:00:00:00:00:06', 'Glide X6', [0x1826], {0x1826: [0x01, 0x02, 0x00]},
                           Machine(self)),
        ]
        GLib.timeout_add(1000, self.tick)
        GLib.timeout_add(500, self.sample)

    def objects(self):
        out = {} if self.opts.no_adapter else {self.adapter.path: {ADAPTER: self.adapter.props}}
        for d in self.devices:
            out[d.path] = {DEVICE: d.props}
            for o in d.gatt:
                out[o.path] = {o.iface: o.props}
        return dbus.Dictionary(out, signature='oa{sa{sv}}')

    def added(self, path, interfaces):
        self.manager.InterfacesAdded(dbus.ObjectPath(path), interfaces)

    def removed(self, path, interfaces):
        self.manager.InterfacesRemoved(dbus.ObjectPath(path), dbus.Array(interfaces, signature='s'))

    def discovered(self):
        while self.later:
            d = self.later.pop(0)()
            self.devices.append(d)
            self.added(d.path, {DEVICE: d.props})

    def tick(self):
        for d in self.devices:
            d.machine.tick()
        return True

    def watch(self, sender):
        if sender and sender not in self.watched:
            self.watched.add(sender)
            bus = self.conn.get_object('org.freedesktop.DBus', '/org/freedesktop/DBus')
            pid = int(bus.GetConnectionUnixProcessID(sender, dbus_interface='org.freedesktop.DBus'))
            self.pids = getattr(self, 'pids', set()) | {pid}

    def sample(self):
        # The resident memory of whoever listens: a flood must not grow it.
        for pid in getattr(self, 'pids', ()):
            try:
                with open('/proc/%d/status' % pid) as f:
                    for line in f:
                        if line.startswith('VmRSS:'):
                            self.log(event='rss', pid=pid, kb=int(line.split()[1]))
            except OSError:
                pass
        return True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--log', default='')
    ap.add_argument('--drop-after-start', type=float, default=0)
    ap.add_argument('--down', type=float, default=0)
    ap.add_argument('--hostile', action='store_true')
    ap.add_argument('--no-adapter', action='store_true')
    ap.add_argument('--start-distance', type=float, default=0)
    ap.add_argument('--status-after-start', nargs=2, default=None)
    opts = ap.parse_args()

    conf = tempfile.NamedTemporaryFile('w', suffix='.conf', delete=False)
    conf.write(CONFIG)
    conf.close()
    daemon = subprocess.Popen(['dbus-daemon', '--config-file=' + conf.name, '--nofork', '--print-address=1'],
                              stdout=subprocess.PIPE, text=True)
    address = daemon.stdout.readline().strip()
    os.unlink(conf.name)
    if not address:
        sys.exit('fake_bluez: dbus-daemon did not start')

    def stop(*_):
        daemon.terminate()
        try:
            daemon.wait(5)
        except subprocess.TimeoutExpired:
            daemon.kill()
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)
    DBusGMainLoop(set_as_default=True)
    conn = dbus.bus.BusConnection(address)
    name = dbus.service.BusName(BLUEZ, conn, do_not_queue=True)  # held: dropping it gives the name up
    bluez = Bluez(conn, opts)
    loop = GLib.MainLoop()
    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_HUP | GLib.IO_IN | GLib.IO_ERR,
                      lambda *_: (stop(), False)[1])
    print('address ' + address, flush=True)
    try:
        loop.run()
    finally:
        del name, bluez
        stop()


if __name__ == '__main__':
    main()
