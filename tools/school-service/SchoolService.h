#pragma once
// A stand-in for the schools' login web service, over HTTPS on loopback, for local runs and tests.
// GET /lumoportal/ws/executa.aspx (brand Brelo) and /quorportal/ws/executa.aspx (brand Quor) with
// comando=login&usuario=…&senha=… answer an HTML page whose element <span id="Label1"> holds "0"
// for refused credentials or the account's student record for accepted ones.
#include "tools/school-service/Accounts.h"
#include "tools/school-service/Certificate.h"

#include <memory>
#include <optional>
#include <string>

namespace school {

class SchoolService {
public:
    // Listens on 127.0.0.1:`port` (0: any free port) once constructed; throws std::runtime_error
    // when the certificate cannot be used or the port cannot be had.
    SchoolService(Accounts accounts, const CertificateFiles& certificate, int port = 0);
    ~SchoolService();
    SchoolService(const SchoolService&) = delete;
    SchoolService& operator=(const SchoolService&) = delete;

    int port() const;
    // Stops listening and waits for the server thread. Safe to call twice.
    void stop();

    // While set, every login is answered with exactly this page and status, whatever the
    // credentials, so a client can be shown malformed answers. Empty: back to checking the accounts.
    void setAnswerOverride(std::optional<std::string> html, int status = 200);

    // The answer page for a payload ("0" or a student record), as the service sends it.
    static std::string answerPage(const std::string& payload);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace school
