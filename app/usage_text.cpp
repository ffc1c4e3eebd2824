// The --help text of the door.
#include "app/command_line.h"

namespace pollwright {

// Returns the whole help screen as a view of one string literal, which the compiler joins from the
// adjacent pieces. The literal lives as long as the program, so the view stays valid and nobody
// frees it. Nothing here is computed from the option parser: an option, variable or default that
// changes elsewhere has to be changed here by hand. Each piece carries its own line end, the last
// one too, so a caller printing the text need not add one.
std::string_view UsageText() {
  return "Usage: pollwright [OPTIONS] [DROPFILE] [NODE SOCKET]\n"
         "       pollwright watch [NODE] | nodes | poll ...   (sysop commands)\n"
         "A poll door for BBS software. Options win over the environment variables named\n"
         "here, which win over pollcfg.dat. NODE SOCKET, as some BBS software appends\n"
         "them: the node and the caller's socket; the door directory is then the one of\n"
         "the program's path, unless -p names it.\n"
         "  -d, --drop-file PATH    the drop file, or DROPFILE (POLLWRIGHT_DROP_FILE)\n"
         "  -n, --node N            this node's number\n"
         "  -p, --path DIR          the door's directory (default: the current directory)\n"
         "      --line-fd N|stdio   the caller's open connection (POLLWRIGHT_LINE_FD)\n"
         "      --com N=DEVICE      port N's serial device, repeats (POLLWRIGHT_COM<N>)\n"
         "      --console DEV|none  the sysop's console terminal (POLLWRIGHT_CONSOLE)\n"
         "      --telnet            the line speaks telnet itself (POLLWRIGHT_TELNET=1)\n"
         "      --connect HOST:PORT open a TCP connection to the BBS as the caller's line\n"
         "      --run-dir DIR       where each node's console socket is kept\n"
         "      --charset cp437|utf8  the caller's character set (POLLWRIGHT_CHARSET)\n"
         "  -h, --help              this text\n"
         "  -V, --version           the version\n"
         "The full guide: the manual page pollwright(1) and the README.\n";
}

}  // namespace pollwright
