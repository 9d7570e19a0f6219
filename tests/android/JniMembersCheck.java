// Checks compiled classes for every Java member the game's JNI host looks up, by reflection.
//   java -cp CLASSES:. JniMembersCheck MEMBERS_FILE
// Each line of the file: KIND<TAB>CLASS<TAB>NAME<TAB>SIGNATURE, KIND one of static-field, method,
// native-method. Classes are loaded without running their static initialisers.

import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;

public class JniMembersCheck {
    static String descriptor(Class<?> t) {
        if (t.isArray()) return t.getName().replace('.', '/');
        if (t == void.class) return "V";
        if (t == boolean.class) return "Z";
        if (t == byte.class) return "B";
        if (t == char.class) return "C";
        if (t == short.class) return "S";
        if (t == int.class) return "I";
        if (t == long.class) return "J";
        if (t == float.class) return "F";
        if (t == double.class) return "D";
        return "L" + t.getName().replace('.', '/') + ";";
    }

    static String descriptor(Method m) {
        StringBuilder s = new StringBuilder("(");
        for (Class<?> p : m.getParameterTypes()) s.append(descriptor(p));
        return s.append(')').append(descriptor(m.getReturnType())).toString();
    }

    /** The methods JNI's GetMethodID and RegisterNatives can find: declared here or inherited. */
    static List<Method> methods(Class<?> c) {
        List<Method> all = new ArrayList<>();
        for (Class<?> k = c; k != null; k = k.getSuperclass()) {
            for (Method m : k.getDeclaredMethods()) all.add(m);
        }
        return all;
    }

    /** Null when the member is there as the host needs it, else what is wrong. */
    static String problem(String kind, Class<?> c, String name, String signature) {
        switch (kind) {
            case "static-field": {
                try {
                    Field f = c.getField(name);
                    return Modifier.isStatic(f.getModifiers()) ? null : "the field is not static";
                } catch (NoSuchFieldException e) {
                    return "no public field";
                }
            }
            case "method":
                for (Method m : methods(c)) {
                    if (!m.getName().equals(name) || !descriptor(m).equals(signature)) continue;
                    if (Modifier.isStatic(m.getModifiers())) return "the method is static";
                    if (!Modifier.isPublic(m.getModifiers())) return "the method is not public";
                    return null;
                }
                return "no such method";
            case "native-method":
                for (Method m : c.getDeclaredMethods()) {
                    if (!m.getName().equals(name) || !descriptor(m).equals(signature)) continue;
                    if (!Modifier.isNative(m.getModifiers())) return "the method is not native";
                    if (!Modifier.isStatic(m.getModifiers())) return "the method is not static";
                    return null;
                }
                return "no such native method declared in the class";
            default:
                return "unknown kind " + kind;
        }
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 1) {
            System.err.println("usage: java JniMembersCheck MEMBERS_FILE");
            System.exit(2);
        }
        int passed = 0;
        int failed = 0;
        for (String line : Files.readAllLines(Paths.get(args[0]), StandardCharsets.UTF_8)) {
            if (line.isEmpty()) continue;
            String[] f = line.split("\t", -1);
            if (f.length != 4) {
                System.err.println("malformed line: " + line);
                System.exit(2);
            }
            String where = f[1] + "." + f[2] + " " + f[3];
            String why;
            try {
                why = problem(f[0], Class.forName(f[1], false, JniMembersCheck.class.getClassLoader()), f[2], f[3]);
            } catch (ClassNotFoundException e) {
                why = "no class " + f[1];
            }
            if (why == null) {
                ++passed;
                System.out.println("ok      " + f[0] + " " + where);
            } else {
                ++failed;
                System.out.println("MISSING " + f[0] + " " + where + ": " + why);
            }
        }
        if (passed + failed == 0) {
            System.err.println("no members to check in " + args[0]);
            System.exit(2);
        }
        System.out.println(passed + " found, " + failed + " missing");
        System.exit(failed == 0 ? 0 : 1);
    }
}
