/*
 * Turns an errno value into a French message for the user, with one case per Linux error number
 * and a numbered fallback for any other value.
 */
#include "common/SystemErrors.h"

#include <cerrno>

namespace tandemo {

QString SystemErrorText(int err) {
    // Every errno of Linux, in the words of a French desktop (EWOULDBLOCK and
    // EDEADLOCK are EAGAIN and EDEADLK, ENOTSUP is EOPNOTSUPP).
    switch (err) {
        // The cases run in the order of the Linux errno numbers, from EPERM onward.
        case EPERM:
            return QStringLiteral("Opération non permise");
        case ENOENT:
            return QStringLiteral("Fichier ou dossier introuvable");
        case ESRCH:
            return QStringLiteral("Processus introuvable");
        case EINTR:
            return QStringLiteral("Appel système interrompu");
        case EIO:
            return QStringLiteral("Erreur d'entrée/sortie");
        case ENXIO:
            return QStringLiteral("Périphérique ou adresse introuvable");
        case E2BIG:
            return QStringLiteral("Liste d'arguments trop longue");
        case ENOEXEC:
            return QStringLiteral("Format de programme non reconnu");
        case EBADF:
            return QStringLiteral("Descripteur de fichier non valide");
        case ECHILD:
            return QStringLiteral("Aucun processus enfant");
        case EAGAIN:
            return QStringLiteral("Ressource temporairement indisponible");
        case ENOMEM:
            return QStringLiteral("Mémoire insuffisante");
        case EACCES:
            return QStringLiteral("Permission refusée");
        case EFAULT:
            return QStringLiteral("Adresse non valide");
        case ENOTBLK:
            return QStringLiteral("Périphérique de type bloc requis");
        case EBUSY:
            return QStringLiteral("Périphérique ou ressource occupé");
        case EEXIST:
            return QStringLiteral("Le fichier existe déjà");
        case EXDEV:
            return QStringLiteral("Lien entre deux systèmes de fichiers impossible");
        case ENODEV:
            return QStringLiteral("Périphérique introuvable");
        case ENOTDIR:
            return QStringLiteral("Un élément du chemin n'est pas un dossier");
        case EISDIR:
            return QStringLiteral("C'est un dossier");
        case EINVAL:
            return QStringLiteral("Argument non valide");
        case ENFILE:
            return QStringLiteral("Trop de fichiers ouverts sur le système");
        case EMFILE:
            return QStringLiteral("Trop de fichiers ouverts");
        case ENOTTY:
            return QStringLiteral("Opération de contrôle inadaptée au périphérique");
        case ETXTBSY:
            return QStringLiteral("Fichier exécutable occupé");
        case EFBIG:
            return QStringLiteral("Fichier trop volumineux");
        case ENOSPC:
            return QStringLiteral("Espace disque insuffisant");
        case ESPIPE:
            return QStringLiteral("Positionnement impossible dans ce fichier");
        case EROFS:
            return QStringLiteral("Système de fichiers en lecture seule");
        case EMLINK:
            return QStringLiteral("Trop de liens");
        case EPIPE:
            return QStringLiteral("Tube rompu");
        case EDOM:
            return QStringLiteral("Argument hors du domaine de la fonction");
        case ERANGE:
            return QStringLiteral("Résultat hors de l'intervalle permis");
        case EDEADLK:
            return QStringLiteral("Interblocage de ressources évité");
        case ENAMETOOLONG:
            return QStringLiteral("Nom trop long");
        case ENOLCK:
            return QStringLiteral("Aucun verrou disponible");
        case ENOSYS:
            return QStringLiteral("Fonction non disponible sur ce système");
        case ENOTEMPTY:
            return QStringLiteral("Le dossier n'est pas vide");
        case ELOOP:
            return QStringLiteral("Trop de niveaux de liens symboliques");
        case ENOMSG:
            return QStringLiteral("Aucun message du type voulu");
        case EIDRM:
            return QStringLiteral("Identifiant supprimé");
        case ECHRNG:
            return QStringLiteral("Numéro de canal hors limites");
        case EL2NSYNC:
            return QStringLiteral("Niveau 2 non synchronisé");
        case EL3HLT:
            return QStringLiteral("Niveau 3 arrêté");
        case EL3RST:
            return QStringLiteral("Niveau 3 réinitialisé");
        case ELNRNG:
            return QStringLiteral("Numéro de lien hors limites");
        case EUNATCH:
            return QStringLiteral("Pilote de protocole non attaché");
        case ENOCSI:
            return QStringLiteral("Aucune structure CSI disponible");
        case EL2HLT:
            return QStringLiteral("Niveau 2 arrêté");
        case EBADE:
            return QStringLiteral("Échange non valide");
        case EBADR:
            return QStringLiteral("Descripteur de requête non valide");
        case EXFULL:
            return QStringLiteral("Table d'échange pleine");
        case ENOANO:
            return QStringLiteral("Aucune anode");
        case EBADRQC:
            return QStringLiteral("Code de requête non valide");
        case EBADSLT:
            return QStringLiteral("Emplacement non valide");
        case EBFONT:
            return QStringLiteral("Format de fichier de police incorrect");
        case ENOSTR:
            return QStringLiteral("Le périphérique n'est pas un flux");
        case ENODATA:
            return QStringLiteral("Aucune donnée disponible");
        case ETIME:
            return QStringLiteral("Délai dépassé");
        case ENOSR:
            return QStringLiteral("Plus de ressources de flux");
        case ENONET:
            return QStringLiteral("La machine n'est pas sur le réseau");
        case ENOPKG:
            return QStringLiteral("Paquet non installé");
        case EREMOTE:
            return QStringLiteral("L'objet est distant");
        case ENOLINK:
            return QStringLiteral("La liaison a été coupée");
        case EADV:
            return QStringLiteral("Erreur d'annonce");
        case ESRMNT:
            return QStringLiteral("Erreur de montage distant");
        case ECOMM:
            return QStringLiteral("Erreur de communication à l'envoi");
        case EPROTO:
            return QStringLiteral("Erreur de protocole");
        case EMULTIHOP:
            return QStringLiteral("Tentative de sauts multiples");
        case EDOTDOT:
            return QStringLiteral("Erreur propre au partage de fichiers à distance");
        case EBADMSG:
            return QStringLiteral("Message incorrect");
        case EOVERFLOW:
            return QStringLiteral("Valeur trop grande pour le type de données");
        case ENOTUNIQ:
            return QStringLiteral("Nom non unique sur le réseau");
        case EBADFD:
            return QStringLiteral("Descripteur de fichier dans un état incorrect");
        case EREMCHG:
            return QStringLiteral("L'adresse distante a changé");
        case ELIBACC:
            return QStringLiteral("Bibliothèque partagée nécessaire inaccessible");
        case ELIBBAD:
            return QStringLiteral("Bibliothèque partagée endommagée");
        case ELIBSCN:
            return QStringLiteral("Section de bibliothèques endommagée dans le programme");
        case ELIBMAX:
            return QStringLiteral("Trop de bibliothèques partagées à lier");
        case ELIBEXEC:
            return QStringLiteral("Une bibliothèque partagée ne s'exécute pas directement");
        case EILSEQ:
            return QStringLiteral("Suite d'octets ou de caractères non valide");
        case ERESTART:
            return QStringLiteral("Appel système interrompu, à relancer");
        case ESTRPIPE:
            return QStringLiteral("Erreur de tube de flux");
        case EUSERS:
            return QStringLiteral("Trop d'utilisateurs");
        case ENOTSOCK:
            return QStringLiteral("Opération de socket sur un objet qui n'en est pas un");
        case EDESTADDRREQ:
            return QStringLiteral("Adresse de destination requise");
        case EMSGSIZE:
            return QStringLiteral("Message trop long");
        case EPROTOTYPE:
            return QStringLiteral("Type de protocole inadapté au socket");
        case ENOPROTOOPT:
            return QStringLiteral("Protocole non disponible");
        case EPROTONOSUPPORT:
            return QStringLiteral("Protocole non pris en charge");
        case ESOCKTNOSUPPORT:
            return QStringLiteral("Type de socket non pris en charge");
        // ENOTSUP, which HiddenLeftovers::Mark returns where the file system holds no user
        // attributes, lands here because it equals EOPNOTSUPP.
        case EOPNOTSUPP:
            return QStringLiteral("Opération non prise en charge");
        case EPFNOSUPPORT:
            return QStringLiteral("Famille de protocoles non prise en charge");
        case EAFNOSUPPORT:
            return QStringLiteral("Famille d'adresses non prise en charge par le protocole");
        case EADDRINUSE:
            return QStringLiteral("Adresse déjà utilisée");
        case EADDRNOTAVAIL:
            return QStringLiteral("Adresse demandée non disponible");
        case ENETDOWN:
            return QStringLiteral("Le réseau est hors service");
        case ENETUNREACH:
            return QStringLiteral("Réseau inaccessible");
        case ENETRESET:
            return QStringLiteral("Connexion coupée par le réseau");
        case ECONNABORTED:
            return QStringLiteral("Connexion abandonnée");
        case ECONNRESET:
            return QStringLiteral("Connexion réinitialisée par l'autre partie");
        case ENOBUFS:
            return QStringLiteral("Plus de mémoire tampon disponible");
        case EISCONN:
            return QStringLiteral("Le point de connexion est déjà connecté");
        case ENOTCONN:
            return QStringLiteral("Le point de connexion n'est pas connecté");
        case ESHUTDOWN:
            return QStringLiteral("Envoi impossible après la fermeture du point de connexion");
        case ETOOMANYREFS:
            return QStringLiteral("Trop de références");
        case ETIMEDOUT:
            return QStringLiteral("Délai de connexion dépassé");
        case ECONNREFUSED:
            return QStringLiteral("Connexion refusée");
        case EHOSTDOWN:
            return QStringLiteral("L'hôte est hors service");
        case EHOSTUNREACH:
            return QStringLiteral("Aucun chemin vers l'hôte");
        case EALREADY:
            return QStringLiteral("Opération déjà en cours");
        case EINPROGRESS:
            return QStringLiteral("Opération en cours");
        case ESTALE:
            return QStringLiteral("Fichier distant périmé");
        case EUCLEAN:
            return QStringLiteral("La structure doit être nettoyée");
        case ENOTNAM:
            return QStringLiteral("Ce n'est pas un fichier nommé XENIX");
        case ENAVAIL:
            return QStringLiteral("Aucun sémaphore XENIX disponible");
        case EISNAM:
            return QStringLiteral("C'est un fichier nommé");
        case EREMOTEIO:
            return QStringLiteral("Erreur d'entrée/sortie distante");
        case EDQUOT:
            return QStringLiteral("Quota disque dépassé");
        case ENOMEDIUM:
            return QStringLiteral("Aucun support dans le lecteur");
        case EMEDIUMTYPE:
            return QStringLiteral("Type de support incorrect");
        case ECANCELED:
            return QStringLiteral("Opération annulée");
        case ENOKEY:
            return QStringLiteral("Clé requise non disponible");
        case EKEYEXPIRED:
            return QStringLiteral("La clé a expiré");
        case EKEYREVOKED:
            return QStringLiteral("La clé a été révoquée");
        case EKEYREJECTED:
            return QStringLiteral("La clé a été refusée");
        case EOWNERDEAD:
            return QStringLiteral("Le propriétaire est mort");
        case ENOTRECOVERABLE:
            return QStringLiteral("État irrécupérable");
        case ERFKILL:
            return QStringLiteral("Opération impossible : la radio est coupée");
        case EHWPOISON:
            return QStringLiteral("Page mémoire touchée par une erreur matérielle");
        default:
            // Any value not listed gets its number in the text. For example, 0 gives "Erreur
            // système 0", and a negative value such as -5 gives "Erreur système -5".
            return QStringLiteral("Erreur système ") + QString::number(err);
    }
}

}  // namespace tandemo
