#pragma once
// The login panel of "menuPrincipal": steps aside at once for a logged-in pupil, otherwise sends
// the typed user name and password to the brand's school web service and, for an accepted pupil,
// stores the student record, the user name and fresh progress records and reopens the scene.
// The password is only ever part of the request; it is never stored or logged.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace meadow {

class Login : public engine::Component {
public:
    engine::ObjectRef proximaCena;         // the main menu's root
    engine::Ref<engine::Text> Usuario;     // the user-name field's text, as typed
    engine::Ref<engine::InputField> Senha; // the masked password field
    engine::ObjectRef Esconde;             // busy overlay while the request runs

    void start() override;
    // Sign-in button.
    void BtnLoga();
    // Close button: quits the app.
    void clickFecha();

    engine::Sequence Logar();

    // The request's address for a user name and password: fixed parts as they stand, both
    // values percent-encoded.
    static std::string Endereco(const std::string& usuario, const std::string& senha);

private:
    static void mostraEsconde(const engine::ObjectRef& esconde, bool ativo);
};

} // namespace meadow
