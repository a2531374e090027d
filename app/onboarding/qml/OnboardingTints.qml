// The kit colour a view model names: "green", "amber", "purple", "gray" or "blue".
pragma Singleton
import QtQuick
import Quillory.UiKit

QtObject {
    function of(name) {
        switch (name) {
        case "green": return Tokens.accentGreen
        case "amber": return Tokens.accentAmber
        case "purple": return Tokens.violet
        case "gray": return Tokens.inkTertiary
        default: return Tokens.accent
        }
    }
}
