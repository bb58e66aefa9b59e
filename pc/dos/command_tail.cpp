/*
 * Converts between a DOS command tail and an argument list. The split is a single pass that ends
 * at a zero byte or a carriage return, and the join builds one string from host arguments.
 */
#include "command_tail.h"

#include <cstring>

namespace pc {

std::vector<std::string> split_command_tail(const char* tail)
{
    std::vector<std::string> args;
    const char* p = tail;
    for (;;) {
        while (*p == ' ' || *p == '\t') p++;
        if (!*p || *p == '\r') return args;
        std::string arg;
        bool quoted = false;
        while (*p && *p != '\r' && (quoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '\\') {
                size_t n = 0;
                while (p[n] == '\\') n++;
                if (p[n] == '"') {
                    // Three backslashes and a quote: n is 3, so one backslash and a literal quote
                    // are added and p moves on by 4.
                    arg.append(n / 2, '\\');
                    if (n % 2) {
                        arg += '"';
                        p += n + 1;
                    } else {
                        p += n;  // the quote is read next, as a quote
                    }
                } else {
                    arg.append(n, '\\');
                    p += n;
                }
            } else if (*p == '"') {
                quoted = !quoted;
                p++;
            } else {
                arg += *p++;
            }
        }
        args.push_back(arg);
    }
}

std::string join_command_tail(int count, char** args)
{
    std::string tail;
    for (int i = 0; i < count; i++) {
        if (i) tail += ' ';
        // An empty argument is quoted too; bare, it would vanish among the separators.
        bool quote = strpbrk(args[i], " \t") != nullptr || !*args[i];
        if (quote) tail += '"';
        tail += args[i];
        if (quote) tail += '"';
    }
    return tail;
}

}  // namespace pc
