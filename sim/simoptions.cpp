/*
 * Turns the command line into a SimOptions value, or into a reason why it cannot be used. parse()
 * walks the arguments in pairs of option and value, checks each value as it comes and stops at the
 * first error. What one option cannot decide alone, whether there is a line to serve at all, is
 * checked after the walk. Help is a separate question, asked through asksForHelp(), since parse()
 * refuses the help options as unknown.
 */
#include "sim/simoptions.h"

#include "sim/bus.h"
#include "sim/controlcommand.h"
#include "sim/recorder.h"

namespace kt {

namespace {
// Both limits are included. Empty text, trailing characters and numbers too large for an int fail
// in toInt(), so they give nothing just like a value out of range.
std::optional<int> wholeNumber(const QString& text, int min, int max) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < min || v > max)
        return std::nullopt;
    return v;
}
} // namespace

// The defaults in brackets are plain text, so a changed default has to be changed here and in
// help() too.
QString SimOptions::usage() {
    return QStringLiteral(
        "usage: kt3650-sim [--link PATH] [--tcp PORT] [--modbus-tcp PORT] [--station N[,N...](2)]\n"
        "                  [--records N(0)] [--interval S(0)]\n"
        "                  [--time \"yyyy-MM-dd hh:mm:ss\"] [--fault FAULT] [--baud B(9600)]\n"
        "                  [--request-time on|off(off)]\n");
}

QString SimOptions::help() {
    return usage() + QStringLiteral(
                         "\n"
                         "A simulated KT3650 recorder answering Modbus RTU on a pseudo-terminal (and on TCP "
                         "as a gateway).\n"
                         "Once the line is up it prints READY and the link, then every request it takes; it "
                         "reads control\n"
                         "commands (fault, faultat, records, time, reg, live, dump) from its standard input "
                         "and ends with it.\n"
                         "\n"
                         "  --link PATH          link the pseudo-terminal at PATH\n"
                         "  --tcp PORT           serve the line on a loopback TCP port as a transparent "
                         "gateway (0: any)\n"
                         "  --modbus-tcp PORT    serve it as a Modbus TCP gateway, the station as the unit "
                         "id (0: any)\n"
                         "  --station N[,N...]   station address(es), 1 to 247 (2); several share the line\n"
                         "  --records N          records in the record memory at the start (0)\n"
                         "  --interval S         recording interval in seconds (0: no automatic records)\n"
                         "  --time TIME          the recorder's clock at the start, \"yyyy-MM-dd hh:mm:ss\"\n"
                         "  --fault FAULT        none, silent, badcrc, wrongstation, noise, \"short N\", "
                         "\"late N MS\",\n"
                         "                       \"exception CODE\"\n"
                         "  --baud B             line speed in bit/s (9600)\n"
                         "  --request-time on    a reply also waits for the request's own line time\n"
                         "  -h, --help           this text\n");
}

// Looks at every argument, values included, so a path given as -h also counts as a call for help.
// Ask this before parse().
bool SimOptions::asksForHelp(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
}

// On failure the options read so far are discarded, and the reason is stored only if why is given.
// An option given twice keeps its last value.
std::optional<SimOptions> SimOptions::parse(const QStringList& arguments, QString* why) {
    SimOptions o;
    const auto fail = [why](const QString& reason) -> std::optional<SimOptions> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments.at(i);
        // Each option listed takes exactly one value. A new one needs an entry here and a branch
        // below: without the entry it is refused, and without the branch its value is silently
        // passed over.
        static const QStringList kOptions{"--link", "--station",   "--records", "--interval",
                                          "--time", "--fault",     "--baud",    "--request-time",
                                          "--tcp",  "--modbus-tcp"};
        if (!kOptions.contains(option))
            return fail(QStringLiteral("unknown option %1").arg(option));
        if (i + 1 >= arguments.size())
            return fail(QStringLiteral("%1 needs a value").arg(option));
        // The next argument is taken as the value whatever it looks like: in "--link --tcp 502"
        // the path becomes "--tcp", and 502 is then refused as an unknown option.
        const QString& value = arguments.at(++i);
        if (option == u"--link") {
            if (value.isEmpty())
                return fail(QStringLiteral("--link needs a path"));
            o.link = value;
        } else if (option == u"--station") {
            const auto v = parseStationList(value);
            if (!v)
                return fail(QStringLiteral("--station takes 1 to 247, or a list of them such as 1,5,9"));
            o.stations = *v;
            // The first address of the list also serves as the single station: 5,1,9 gives 5.
            o.station = v->first();
        } else if (option == u"--tcp" || option == u"--modbus-tcp") {
            // The limits are those of 16 bits, so the cast to quint16 below loses nothing.
            const auto v = wholeNumber(value, 0, 65535);
            if (!v)
                return fail(QStringLiteral("%1 takes a TCP port, 0 to 65535").arg(option));
            (option == u"--tcp" ? o.tcpPort : o.modbusTcpPort) = quint16(*v);
        } else if (option == u"--records") {
            // The limit is the recorder's own, 65535 / 12 = 5461 records, so fillRecords() does
            // not refuse a count that passes here.
            const auto v = wholeNumber(value, 0, Recorder::kCapacity);
            if (!v)
                return fail(QStringLiteral("--records takes 0 to %1").arg(Recorder::kCapacity));
            o.records = *v;
        } else if (option == u"--interval") {
            // The interval is also read and written as one 16-bit holding register, which sets the
            // upper limit.
            const auto v = wholeNumber(value, 0, 65535);
            if (!v)
                return fail(QStringLiteral("--interval takes 0 to 65535 seconds"));
            o.interval = *v;
        } else if (option == u"--time") {
            o.time = parseRecorderTime(value);
            if (!o.time)
                return fail(QStringLiteral("--time takes \"yyyy-MM-dd hh:mm:ss\""));
        } else if (option == u"--fault") {
            QString reason;
            // The fault parser supplies the reason, which is passed on behind the option's name.
            const auto f = Fault::parse(value, &reason);
            if (!f)
                return fail(QStringLiteral("--fault: ") + reason);
            o.fault = *f;
        } else if (option == u"--baud") {
            const auto v = wholeNumber(value, 50, 4000000);
            if (!v)
                return fail(QStringLiteral("--baud takes a line speed in bit/s"));
            o.baud = *v;
        } else if (option == u"--request-time") {
            // Only these two exact words are taken; "On" or "1" is an error and does not count as
            // off.
            if (value != u"on" && value != u"off")
                return fail(QStringLiteral("--request-time takes on or off"));
            o.pacesRequests = value == u"on";
        }
    }
    // This can be told only after the last argument, as options come in any order. One way in is
    // enough, and several may be given together.
    if (o.link.isEmpty() && !o.tcpPort && !o.modbusTcpPort)
        return fail(QStringLiteral("--link PATH, --tcp PORT or --modbus-tcp PORT is required"));
    return o;
}

} // namespace kt
