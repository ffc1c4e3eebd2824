// The line and console choice.
#include "app/launch_devices.h"

namespace pollwright {
namespace {

// The origin is the wording that tells where the line came from. Character set and telnet are not
// set here; ChooseLine and ChooseDevices fill them in for every source alike.
LineChoice DescriptorLine(LineDescriptors descriptors, std::string origin) {
  LineChoice choice;
  choice.source = LineSource::Descriptors;
  choice.descriptors = descriptors;
  choice.origin = std::move(origin);
  return choice;
}

// Just records the target; no connection is opened at this point.
LineChoice ConnectLine(const ConnectTarget& target) {
  LineChoice choice;
  choice.source = LineSource::Connect;
  choice.host = target.host;
  choice.tcpPort = target.port;
  choice.origin = "--connect " + target.host + ":" + std::to_string(target.port);
  return choice;
}

LineChoice SerialLine(const GivenText& device) {
  LineChoice choice;
  choice.source = LineSource::SerialDevice;
  choice.device = device.value;
  choice.origin = device.origin;
  return choice;
}

// Call this only when consoleSetting is Device, since settings.console holds a device in that case
// alone.
ConsoleRequest NamedConsole(const LaunchSettings& settings) {
  return ConsoleRequest{ConsoleSource::NamedDevice, settings.console.value,
                        settings.console.origin};
}

// Where the caller is: the first match of the order ChooseLine gives.
LineChoice ChooseSource(const LaunchSettings& settings, const DropFileLine& dropFile) {
  // This comes before every other source, so a local session gets no line even if --line-fd or
  // --connect was given. The empty choice has the source None, which ChooseDevices tests for.
  if (!dropFile.dropFileGiven || dropFile.port < 1) return {};
  if (settings.line) return DescriptorLine(settings.line->descriptors, settings.line->origin);
  if (dropFile.handle) {
    // One descriptor serves both directions: a handle of 5 becomes {5, 5}, unlike the pair {0, 1}
    // of standard input and output.
    const int handle = *dropFile.handle;
    return DescriptorLine({handle, handle}, "DOOR32.SYS line 2 (" + std::to_string(handle) + ")");
  }
  if (settings.connect) return ConnectLine(*settings.connect);
  // A device counts only for the caller's own port: with port 2, an entry for port 1 is passed
  // over.
  if (const auto device = settings.comDevices.find(dropFile.port);
      device != settings.comDevices.end()) {
    return SerialLine(device->second);
  }
  return DescriptorLine({0, 1}, "standard input and output");
}

}  // namespace

LineChoice ChooseLine(const LaunchSettings& settings, const DropFileLine& dropFile) {
  LineChoice line = ChooseSource(settings, dropFile);
  line.charset = settings.charset;
  return line;
}

LaunchDevices ChooseDevices(const LaunchSettings& settings, const DropFileLine& dropFile) {
  LaunchDevices devices;
  // The line must be settled first, because both the telnet flag and the undecided console depend
  // on its source.
  devices.line = ChooseLine(settings, dropFile);
  devices.line.telnet = settings.telnet && devices.line.source != LineSource::None;
  switch (settings.consoleSetting) {
    case ConsoleSetting::None:
      break;
    case ConsoleSetting::Device:
      devices.console = NamedConsole(settings);
      devices.shellAllowed = true;
      break;
    case ConsoleSetting::Unset:
      // With a remote caller the controlling terminal may be the caller's own, so no console is
      // opened.
      if (devices.line.source != LineSource::None) break;
      devices.console.source = ConsoleSource::ControllingTerminal;
      // A drop file that says port 0 still gets the console, but not the shell.
      devices.shellAllowed = !dropFile.dropFileGiven;
      break;
  }
  return devices;
}

// The shell stays disallowed here, even on a named console.
LaunchDevices DevicesForStop(const LaunchSettings& settings) {
  LaunchDevices devices;
  if (settings.consoleSetting == ConsoleSetting::Device) devices.console = NamedConsole(settings);
  return devices;
}

}  // namespace pollwright
