// meadow-school-service: the stand-in school web service as a program, for local runs and scripts.
#include "tools/school-service/Accounts.h"
#include "tools/school-service/Certificate.h"
#include "tools/school-service/PasswordHash.h"
#include "tools/school-service/SchoolService.h"

#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Parses the command line into one options value, then either turns a password line from stdin
// into a hash on stdout or runs the HTTPS service until a stop signal arrives. Serving loads the
// accounts, obtains the certificate and starts the listener in that order, so a bad accounts file
// ends the run before the certificate step. Bad usage exits with 2 straight from parsing, while
// later failures reach main as exceptions or return codes and exit with 1.
constexpr int kDefaultPort = 8175;

const char* const kUsage = "usage: meadow-school-service --certificate-dir DIR [--port N] [--accounts FILE]\n"
                           "       meadow-school-service --hash-password   (reads one password line from stdin)\n"
                           "  --certificate-dir DIR  where the TLS certificate is made and kept\n"
                           "  --port N               port on 127.0.0.1, 0 for any free one (default 8175)\n"
                           "  --accounts FILE        accounts file (default: the demo accounts)\n";

struct Options {
    int port = kDefaultPort;
    std::string accounts = MEADOW_SCHOOL_DEMO_ACCOUNTS;
    std::string certificateDir;
    bool hashPassword = false;
};

[[noreturn]] void usageError(const std::string& message) {
    std::cerr << "school-service: " << message << "\n" << kUsage;
    std::exit(2);
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Advances the loop's own index, so the loop skips the consumed value. The next argument
        // is taken even if it looks like an option: "--accounts --port" names a file called
        // "--port".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usageError(std::string(arg) + " needs a value");
            return argv[++i];
        };
        if (arg == "--port") {
            const std::string text = value();
            int port = -1;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
            // The end check rejects trailing text: "80a" parses as 80 but stops at the "a". Empty
            // text and numbers too large for int set ec, and "-1" parses but fails the range test.
            if (ec != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535)
                usageError("--port must be a number from 0 to 65535, not \"" + text + "\"");
            options.port = port;
        } else if (arg == "--accounts") {
            options.accounts = value();
        } else if (arg == "--certificate-dir") {
            options.certificateDir = value();
        } else if (arg == "--hash-password") {
            options.hashPassword = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            usageError("unknown option \"" + std::string(arg) + "\"");
        }
    }
    // Checked after the loop because the options may come in any order; hashing needs no
    // certificate.
    if (!options.hashPassword && options.certificateDir.empty()) usageError("--certificate-dir is required");
    return options;
}

// Reads one line from stdin; on a terminal the typed characters are not shown.
std::optional<std::string> readPasswordLine() {
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        // The prompt goes to stderr, so redirecting stdout captures the hash alone.
        std::cerr << "password: " << std::flush;
    }
    std::string line;
    // A last line without a newline still counts as read; this is false only when input ends
    // before any character.
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cerr << "\n";
    }
    if (!read) return std::nullopt;
    // getline removes just the "\n", so "abc\r\n" would otherwise be hashed as "abc\r".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int hashPasswordCommand() {
    const auto password = readPasswordLine();
    if (!password || password->empty()) {
        std::cerr << "school-service: no password given on stdin\n";
        return 1;
    }
    std::cout << school::hashPassword(*password) << std::endl;
    return 0;
}

int serve(const Options& options) {
    // Signals are taken by sigwait below; every thread made from here on inherits the block.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the service starts its thread: a thread with these signals unblocked could
    // take one, and its default action would end the process without reaching stop().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-answer must not end the service.
    ::signal(SIGPIPE, SIG_IGN);

    const auto accounts = school::Accounts::load(options.accounts);
    std::cout << "school-service: " << accounts.all().size() << " accounts from " << options.accounts << "\n";
    const auto certificate = school::ensureCertificate(options.certificateDir);
    std::cout << "school-service: certificate " << certificate.certificate.string() << "\n";
    school::SchoolService service(accounts, certificate, options.port);
    // With port 0 this is where the chosen port becomes known, and endl flushes it at once to a
    // script reading through a pipe.
    std::cout << "school-service: listening on https://127.0.0.1:" << service.port() << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    // Joins the server thread before "stopped" is printed; the destructor's later stop() then
    // finds nothing to join.
    service.stop();
    std::cout << "school-service: stopped" << std::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    try {
        return options.hashPassword ? hashPasswordCommand() : serve(options);
    } catch (const school::AccountsError& e) {
        std::cerr << "school-service: bad accounts file: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        // Printed without a prefix because the service's own exceptions already begin with
        // "school-service:".
        std::cerr << e.what() << "\n";
        return 1;
    }
}
