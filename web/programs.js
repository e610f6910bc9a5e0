// The programs' scripts: each defines a factory (numlab_NAME) that starts a fresh instance of
// the program. A script is loaded once, however many runs asked for it while it loaded. Served,
// the WebAssembly is a file of its own, compiled while it downloads; from a folder, where
// nothing may be fetched, it is the one embedded in the script.
const loading = new Map();

export function loadProgram(name) {
  const factoryName = 'numlab_' + name;
  if (typeof window[factoryName] === 'function') return Promise.resolve(window[factoryName]);
  if (!loading.has(name)) {
    loading.set(name, new Promise((resolve, reject) => {
      const script = document.createElement('script');
      const served = ['http:', 'https:'].includes(window.location.protocol);
      script.src = 'programs/' + (served ? 'http/' : '') + name + '.js';
      script.onload = () => (typeof window[factoryName] === 'function'
        ? resolve(window[factoryName])
        : reject(new Error(script.src + ' defines no ' + factoryName)));
      script.onerror = () => reject(new Error('could not load ' + script.src));
      document.head.appendChild(script);
    }).catch((error) => {
      loading.delete(name);
      throw error;
    }));
  }
  return loading.get(name);
}

// Starts a program whose WebAssembly instance the caller makes (from a response fetched early, or
// from a module already compiled) through emscripten's instantiateWasm hook, which has no way
// to report a failure: the start is then raced against it, so a failed instance rejects rather
// than leaving the start waiting for ever.
export function startInstance(factory, options, instantiate) {
  let fail;
  const failed = new Promise((resolve, reject) => { fail = reject; });
  const instantiateWasm = (imports, receive) => {
    instantiate(imports).then(receive, fail);
    return {};
  };
  return Promise.race([failed, factory({ ...options, instantiateWasm })]);
}
