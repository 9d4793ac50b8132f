/*
 * Holds the launcher's interface texts in three languages and hands them out by number. A
 * compile-time index turns a text id into a row of the table, and the language number then picks
 * the column, so LocalText needs no search and no set-up call before its first use. The same
 * language numbers are also translated to and from positions in the language menu, whose order
 * differs from that of the columns. All the data is constant, so nothing here changes while the
 * program runs.
 */
#include "text/core/MessageCatalog.h"

#include <array>
#include <string>

namespace qvx {

namespace {

// Three named members rather than an array, so the rows need no inner braces.
struct CatalogRow {
    // The number callers pass to LocalText. Ids need not be consecutive or sorted, but each must
    // be unique and lie from 0 to kIdSlots - 1. Changing one means changing the callers that use
    // it, while moving a row within the table has no effect on them.
    int id;
    // The column order is the language number: 0 is English, 1 Spanish and 2 Portuguese. These are
    // plain pointers to string literals, which live as long as the program, so a row owns nothing
    // and needs no clean-up. A new row must give all three, since a pointer left out would become
    // null and LocalText measures the text without a null check.
    const char16_t* english;
    const char16_t* spanish;
    const char16_t* portuguese;

    // Being constexpr and free of side effects, it only chooses among the three pointers and
    // copies no text.
    constexpr const char16_t* text(quint8 language) const
    {
        // Whatever is neither 0 nor 1 falls through to Portuguese, so a 7 would too. LocalText
        // therefore turns away languages above 2 before it calls this. A fourth language needs a
        // further case here, a further member, and a wider limit there.
        return language == 0 ? english : language == 1 ? spanish : portuguese;
    }
};

// Texts are kept exactly: leading, trailing and repeated blanks belong to them.
constexpr CatalogRow kCatalog[] = {
    {0, u" games listed", u" juegos listados", u" jogos listados"},
    {1, u"NO GAMES AVAILABLE", u"NO HAY JUEGOS DISPONIBLES", u"NÃO HÁ JOGOS DISPONÍVEIS"},
    {2, u"ERROR!", u"ERROR!", u"Erro!"},
    {3, u"Quorvantix.exe isn't founded in this program's folder!",
     u"¡Quorvantix.exe no ha sido encontrado en la misma carpeta de este programa!",
     u"Quorvantix.exe não é encontrada na pasta deste programa!"},
    {4, u" detected)", u" detectado)", u" detectado)"},
    {5, u"Play Count: ", u"Partidas jugadas: ", u"Contagem de Jogo: "},
    {6, u"Play Time: ", u"Tiempo jugado: ", u"Tempo de Jogo: "},
    {7, u"<-- Select the Shader file with double clic", u"<-- Selecciona el archivo Shader con doble clic",
     u"<-- Seleccione o arquivo com um duplo clique"},
    {8, u"The selected folder is empty!", u"¡La carpeta seleccionada está vacía!",
     u"A pasta selecionada está vazia!"},
    {9, u"Select an item from the list.", u"Selecciona un ítem de la lista.", u"Selecione um item da lista."},
    {10, u"% to Rear", u"% al Trasero", u"% de Volta"},
    {11, u"% to Front", u"% al Frontal", u"% para a Frente"},
    {12, u"Centered", u"Centrado", u"Centralizado"},
    {13, u"Really wants to load configuration defaults?",
     u"¿Realmente deseas cargar la configuración por defecto?",
     u"Realmente quer carregar os padrões de configuração?"},
    {14, u"Confirmation", u"Confirmación", u"Confirmação"},
    {15, u"Enable this option?", u"¿Habilitar esta opción?", u"Ative essa opção?"},
    {16, u"build", u"compilación", u"build"},
    {17, u" game listed", u" juego listado", u" jogo listado"},
    {18, u"Quorvantix.exe has been founded, but isn't working like expected!",
     u"¡Quorvantix.exe ha sido encontrado, pero no funciona como se esperaba!",
     u"Quorvantix.exe foi encontrado, mas não está funcionando como era esperado!"},
    {99, u"", u"", u""},
    {100, u"&File", u"&Archivo", u"Arquivo"},
    {101, u"&Language", u"&Idioma", u"Língua"},
    {102, u"&English", u"&Inglés", u"Inglês"},
    {103, u"&Spanish", u"&Español", u"Espanhol"},
    {104, u"&UI Color", u"&Color de interfaz", u"Cor UI"},
    {105, u"&Black", u"&Negro", u"Preto"},
    {106, u"W&hite", u"&Blanco", u"Branco"},
    {107, u"&Windows", u"&Windows", u"Windows"},
    {108, u"&Exit", u"&Salir", u"Sair"},
    {109, u"&Tools", u"Herramien&tas", u"Ferramentas"},
    {110, u"&Options...", u"&Opciones...", u"Opções..."},
    {111, u"&Clear NVRAMs", u"&Borrar NVRAMs", u"Limpar NVRAMs"},
    {112, u"&Help", u"&Ayuda", u"Ajuda"},
    {113, u"&Quorvantix UI Homepage", u"&Página web de Quorvantix UI®", u"Homepage UI Quorvantix"},
    {114, u"&About...", u"&Acerca de...", u"Sobre..."},
    {115, u"PLAY!", u"JUGAR!", u"JOGAR!"},
    {116, u"All games", u"Todos los juegos", u"Todos os jogos"},
    {117, u"Only available", u"Solo los disponibles", u"Apenas disponível"},
    {118, u"Configure selected title...", u"Configurar el título seleccionado...",
     u"Configurar título selecionado..."},
    {119, u"Audio", u"Sonido", u"Áudio"},
    {120, u"Video", u"Video", u"Vídeo"},
    {121, u"Input", u"Controles", u"Entrada"},
    {122, u"Machine", u"Máquina", u"Máquina"},
    {123, u"Folders", u"Carpetas", u"Pastas"},
    {124, u"&Save", u"&Guardar", u"Gravar"},
    {125, u"   Options:   Global", u"   Opciones:   Global", u"   Opções:   Global"},
    {126, u"Sound", u"Sonido", u"Som"},
    {127, u"Volume:", u"Volumen:", u"Volume:"},
    {128, u"Music", u"Música", u"Música"},
    {129, u"Rear/Front Balance", u"Balance Trasero/Frontal", u"Balanço Tras./Front.:"},
    {130, u"Rear              (available in Quorvantix v0.3a and better)             Front",
     u"Trasero          (disponible en Quorvantix v0.3a o superior)         Frontal",
     u"Traseira          (disponível em v0.3a Quorvantix e melhor)          Frente"},
    {131, u"Flip stereo (swaps the left and right audio channels)",
     u"Invertir stereo (cambia el orden de los canales de audio)",
     u"Virar estéreo (troca os canais de áudio esquerdo e direito)"},
    {132, u"Resolution:", u"Resolución:", u"Resolução:"},
    {133, u"Custom:", u"Personalizada:", u"Personalizado:"},
    {134, u"Fullscreen", u"Pantalla completa", u"Ecrã Inteiro"},
    {135, u"Widescreen (available in Quorvantix v0.3a and better)",
     u"Pantalla panorámica (disponible en Quorvantix v0.3a o superior)",
     u"Ecrã panorâmico (disponível em v0.3a Quorvantix e melhor)"},
    {136, u"Throttle", u"Limitador de FPS", u"Estrangular"},
    {137, u"Show FPS (not visible in Fullscreen mode)", u"Mostrar FPS (no visible en modo Pantalla completa)",
     u"Mostrar FPS (não visível no modo de tela cheia)"},
    {138, u"BASICS", u"BÁSICOS", u"BÁSICAS"},
    {139, u"GUN", u"PISTOLA", u"PISTOLA"},
    {140, u"RACE", u"CARRERA", u"CORRIDA"},
    {141, u"OTHERS", u"OTROS", u"OUTROS"},
    {142, u"Player", u"Jugador", u"Jogador"},
    {143, u"Action", u"Acción", u"Acção"},
    {144, u"Button ", u"Botón ", u"Botão "},
    {146, u"Restore all inputs to default", u"Restaurar todos los controles a los por defecto",
     u"Restaurar todas as entradas para padrão"},
    {147, u"PowerPC's frequency:", u"Frecuencia de PowerPC:", u"Frequência PowerPC:"},
    {148, u"Multi-threading (available in Quorvantix v0.3a and better)",
     u"Multi-hilo (disponible en Quorvantix v0.3a o superior)",
     u"Multi-threading (disponível em v0.3a Quorvantix e melhor)"},
    {149,
     u"When enabled, the PowerPC graphics rendering and user interface are run in one thread, sound "
     u"emulation in a second thread, and the drive board in a third. On single-core systems, multi-threading "
     u"adds overhead and slows Quorvantix down but can make audio sound a bit smoother.",
     u"Cuando se activa, el renderizado de gráficos e interfaz de usuario de PowerPC se ejecuta en un hilo, "
     u"la emulación de sonido en un segundo, y la drive board en un tercero. En sistemas de un solo núcleo "
     u"el multi-hilado provoca sobrecalentamiento y enlentece a Quorvantix, pero puede ser que el audio "
     u"suene un poco mejor.",
     u"Quando ativado, o PowerPC renderização de gráficos e interface de usuário são executados em uma "
     u"thread, emulação de som em um segundo segmento, e do conselho da unidade em um terço. No single-core, "
     u"multi-threading adiciona sobrecarga e retarda Quorvantix para baixo, mas pode fazer som de áudio de "
     u"um pouco mais suave."},
    {150, u" Quorvantix has encountered an error:", u" Quorvantix ha encontrado un error:",
     u" Quorvantix encontrou um erro:"},
    {151, u"Gaming time:", u"Tiempo de juego:", u"Tempo de Jogo:"},
    {152, u" IN GAME KEYS", u"TECLAS EN JUEGO", u" EM CHAVES DO JOGO"},
    {153, u"Reset", u"Reset", u"Reiniciar"},
    {154, u"Pause", u"Pausa", u"Pausa"},
    {155, u"State Save/Change/Load", u"Estado Grabar/Cambiar/Cargar", u"Gravar/Alterar/Carregar"},
    {156, u"Music volume Down/Up", u"Volumen de música Bajar/Subir", u"O volume da música Baixo/Alto"},
    {157, u"Sound volume Down/Up", u"Volumen de sonido Bajar/Subir", u"O volume de som Baixo/Alto"},
    {158, u"Select Crosshairs", u"Seleccionar Miras", u"Selecione Crosshairs"},
    {159, u"Toggle Frame Limiting", u"Activar limitador de cuadros", u"Quadro de alternância Limitando"},
    {160, u"Keyboard", u"Teclado", u"Teclado"},
    {161, u"Action's chooser", u"Selector de acción", u"Selector de Acção"},
    {162, u"Snapshots:", u"Capturas de pantalla:", u"Foto Instantânea:"},
    {163, u"Icons:", u"Íconos:", u"Ícones:"},
    {164, u"Portuguese", u"Portugués", u"Português"},
    {170, u"   Options:   ", u"   Opciones:   ", u"   Opções:   "},
    {171, u"Restore options", u"Restaurar opciones", u"Restaurar opções"},
    {172, u"Advanced options...", u"Opciones avanzadas...", u"Opções avançadas..."},
    {173, u"Vsync (available in Quorvantix v0.3a and better)",
     u"Sincronización Vertical (disponible en Quorvantix v0.3a o superior)",
     u"Vsync (disponível em v0.3a Quorvantix e melhor)"},
    // Configuration file: failed writes, refused links and files, another program's change.
    {200, u"The settings could not be written to %1. The file was left as it was.",
     u"No se pudieron escribir los ajustes en %1. El archivo quedó como estaba.",
     u"Não foi possível gravar as configurações em %1. O arquivo ficou como estava."},
    {201, u"There is no room for the settings of another game.",
     u"No hay espacio para los ajustes de otro juego.",
     u"Não há espaço para as configurações de outro jogo."},
    {202,
     u"%1 is not a regular file, or it is a link that the launcher does not follow (it points nowhere, or "
     u"another user made it). Nothing was written.",
     u"%1 no es un archivo normal, o es un enlace que el lanzador no sigue (no apunta a nada, o lo hizo otro "
     u"usuario). No se escribió nada.",
     u"%1 não é um arquivo comum, ou é um link que o lançador não segue (não aponta para nada, ou outro "
     u"usuário o criou). Nada foi gravado."},
    {203, u"The play time could not be written to %1.", u"No se pudo escribir el tiempo de juego en %1.",
     u"Não foi possível gravar o tempo de jogo em %1."},
    {204, u"No backup copy of %1 could be made when it was read. Save anyway and replace it?",
     u"No se pudo hacer una copia de seguridad de %1 al leerlo. ¿Guardar de todos modos y reemplazarlo?",
     u"Não foi possível fazer uma cópia de segurança de %1 ao lê-lo. Gravar mesmo assim e substituí-lo?"},
    {205,
     u"%1 was changed by another program since the launcher read it.\n\nYes: replace it with these "
     u"settings.\n"
     u"No: drop these changes and read the file again.\nCancel: go back to the options.",
     u"%1 fue cambiado por otro programa desde que el lanzador lo leyó.\n\nSí: reemplazarlo con estos "
     u"ajustes.\nNo: descartar estos cambios y volver a leer el archivo.\nCancelar: volver a las opciones.",
     u"%1 foi alterado por outro programa desde que o lançador o leu.\n\nSim: substituí-lo por estas "
     u"configurações.\nNão: descartar estas alterações e ler o arquivo de novo.\nCancelar: voltar às "
     u"opções."},
    // Folder and file names the configuration file cannot carry.
    {215,
     u"This folder cannot be saved: the configuration file cannot keep its name unchanged (a \"*\", a line "
     u"break or other special text). Rename it or choose another folder.",
     u"Esta carpeta no se puede guardar: el archivo de configuración no puede conservar su nombre sin "
     u"cambios (un \"*\", un salto de línea u otro texto especial). Cámbiale el nombre o elige otra carpeta.",
     u"Esta pasta não pode ser salva: o arquivo de configuração não consegue manter o seu nome sem "
     u"alterações (um \"*\", uma quebra de linha ou outro texto especial). Renomeie-a ou escolha outra "
     u"pasta."},
    {216,
     u"This file cannot be saved: the configuration file cannot keep its name unchanged (a double quote, a "
     u"line break or other special text). Rename it or choose another file.",
     u"Este archivo no se puede guardar: el archivo de configuración no puede conservar su nombre sin "
     u"cambios (unas comillas, un salto de línea u otro texto especial). Cámbiale el nombre o elige otro "
     u"archivo.",
     u"Este arquivo não pode ser salvo: o arquivo de configuração não consegue manter o seu nome sem "
     u"alterações (aspas, uma quebra de linha ou outro texto especial). Renomeie-o ou escolha outro "
     u"arquivo."},
    // Names that screen readers announce for controls without a caption of their own.
    {245, u"Games", u"Juegos", u"Jogos"},
    {246, u"Snapshot of the selected game", u"Captura del juego seleccionado", u"Foto do jogo selecionado"},
    {247, u"Icon of the selected game", u"Ícono del juego seleccionado", u"Ícone do jogo selecionado"},
    {248, u"Play statistics", u"Estadísticas de juego", u"Estatísticas de jogo"},
    {249, u"Drive", u"Unidad", u"Unidade"},
    {250, u"Folder tree", u"Árbol de carpetas", u"Árvore de pastas"},
    {251, u"Files", u"Archivos", u"Arquivos"},
    {252, u"Custom width", u"Ancho personalizado", u"Largura personalizada"},
    {253, u"Custom height", u"Alto personalizado", u"Altura personalizada"},
    {254, u"Add %1 folder", u"Añadir carpeta de %1", u"Adicionar pasta de %1"},
    {255, u"Choose %1 file", u"Elegir archivo de %1", u"Escolher arquivo de %1"},
    {256, u"Remove %1 folder", u"Quitar carpeta de %1", u"Remover pasta de %1"},
    {257, u"Remove %1 file", u"Quitar archivo de %1", u"Remover arquivo de %1"},
    {258, u"Sound volume", u"Volumen de sonido", u"Volume do som"},
    {259, u"Music volume", u"Volumen de música", u"Volume da música"},
    {260, u"Input system", u"Sistema de entrada", u"Sistema de entrada"},
    {261, u"%1 page", u"Página %1", u"Página %1"},
    // Search, favourites, sort, last play and the command line.
    {265, u"Search titles (Ctrl+F)", u"Buscar títulos (Ctrl+F)", u"Pesquisar títulos (Ctrl+F)"},
    {266, u"Favourites", u"Favoritos", u"Favoritos"},
    {267, u"Add to favourites", u"Añadir a favoritos", u"Adicionar aos favoritos"},
    {268, u"Remove from favourites", u"Quitar de favoritos", u"Remover dos favoritos"},
    {269, u"By title", u"Por título", u"Por título"},
    {270, u"Most played", u"Más jugados", u"Mais jogados"},
    {271, u"Longest played", u"Más tiempo jugados", u"Mais tempo jogados"},
    {272, u"Recently played", u"Jugados recientemente", u"Jogados recentemente"},
    {273, u"Last played: ", u"Última partida: ", u"Última partida: "},
    {274, u"never", u"nunca", u"nunca"},
    {275, u"Unknown ROM set: ", u"Conjunto de ROM desconocido: ", u"Conjunto de ROM desconhecido: "},
    {276, u"ROM set not available: ", u"Conjunto de ROM no disponible: ", u"Conjunto de ROM indisponível: "},
    {277, u"Sort order", u"Orden", u"Ordem"},
    // Outside input bounded by the launcher.
    {230, u"[The report is longer than 1 MB; only its beginning is shown.]",
     u"[El informe ocupa más de 1 MB; solo se muestra su comienzo.]",
     u"[O relatório tem mais de 1 MB; só é mostrado o seu início.]"},
};

// One more than the highest id the index can hold, so ids run from 0 to 289. The highest in the
// table is 277, which leaves some room. An id of 290 or more does not compile until this number is
// raised, because BuildIndex would write outside its array during constant evaluation. Each slot
// costs one byte, so the gaps between id groups are cheap.
constexpr int kIdSlots = 290;
// Marks an id without a row. It is the largest quint8, so it can stand beside real row numbers in
// the same byte as long as the table stays shorter than that.
constexpr quint8 kNoRow = 0xFF;

// The index stores row numbers in one byte, so at most 254 rows are allowed and the last would be
// number 253. Without this check a longer table would let a real row look like the marker, or let
// the cast in BuildIndex wrap round to a wrong row. When the limit is reached, both the element
// type and the marker have to grow.
static_assert(std::size(kCatalog) < kNoRow, "row numbers must fit below the no-row marker");

// Direct id -> row map, built at compile time, so a lookup is one index step.
constexpr std::array<quint8, kIdSlots> BuildIndex()
{
    // The braces give the array a value at once, which a constexpr function requires before C++20.
    std::array<quint8, kIdSlots> index{};
    // Zero would not do as the empty value, because row 0 is a real row: unused ids such as 145
    // would then answer " games listed". The marker has to be in place before the rows are
    // entered, or it would overwrite them.
    for (auto& slot : index)
        slot = kNoRow;
    // Each row enters its own number under its id, so the table's order does not matter. Id 146 is
    // row 65, because the ids before it have gaps, and id 230 stands last in the table as row 126
    // but is found just as directly. If two rows had the same id, the later one would replace the
    // earlier one without any message from the compiler.
    for (std::size_t row = 0; row < std::size(kCatalog); ++row)
        index[kCatalog[row].id] = static_cast<quint8>(row);
    return index;
}

// Declaring it constexpr forces BuildIndex to run in the compiler. That is what turns an id
// outside the array into a build error, and it makes the index ready before any code that runs at
// start-up can ask for a text.
constexpr std::array<quint8, kIdSlots> kIndex = BuildIndex();

// The position is the menu entry and the value is its language number, so the menu order is
// English, Portuguese, Spanish while the columns run English, Spanish, Portuguese. Each language
// must appear exactly once, or LanguageMenuEntry could not find it again. Reordering the menu
// means changing this array only, not the numbers stored as the user's language.
constexpr quint8 kLanguageOfEntry[3] = {0, 2, 1};

} // namespace

QString LocalText(quint8 language, int id)
{
    // Must come before the index is read, since a negative id or one of 290 would reach outside
    // it. Bad arguments give an empty string instead of an error, so a caller has no other sign of
    // a wrong number.
    if (language > 2 || id < 0 || id >= kIdSlots)
        return {};
    const quint8 row = kIndex[id];
    // An id in a gap, such as 145 or 165, ends here. Without this test the marker would be used as
    // row 255, far beyond the 127 rows of the table.
    if (row == kNoRow)
        return {};
    // The table is constant for the whole run, so the text can share its storage.
    const char16_t* text = kCatalog[row].text(language);
    // fromRawData makes no copy, which is only right because the literals outlive any QString that
    // refers to them; text built at run time could not be passed this way. A caller may still
    // change its string, as QString copies the characters before the first change. The cast works
    // because QChar and char16_t are both one 16-bit unit, and the length counts such units up to
    // the closing zero, so a text must not contain a zero itself.
    return QString::fromRawData(reinterpret_cast<const QChar*>(text),
                                static_cast<qsizetype>(std::char_traits<char16_t>::length(text)));
}

// The reverse of LanguageOfMenuEntry, found by searching the same array so that the two cannot
// disagree. Language 2, Portuguese, gives entry 1, and language 1, Spanish, gives entry 2.
int LanguageMenuEntry(quint8 language)
{
    for (int entry = 0; entry < 3; ++entry)
        if (kLanguageOfEntry[entry] == language)
            return entry;
    // A language number above 2 has no entry. Callers have to test for -1 before using the result
    // as a position, above all before passing it to LanguageOfMenuEntry.
    return -1;
}

// Turns a chosen menu position into the language number that LocalText expects: entry 1 gives 2,
// Portuguese. The position must be 0, 1 or 2, because it is used as an array index directly and,
// unlike in LocalText, nothing is checked here.
quint8 LanguageOfMenuEntry(int entry)
{
    return kLanguageOfEntry[entry];
}

} // namespace qvx
